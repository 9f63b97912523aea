#include "CustomerService/kefu_message_box.h"

#include <algorithm>
#include <functional>

#include "Util/text_convert.h"

using namespace DuiLib;

CKeFuMessageBoxUI::CKeFuMessageBoxUI(HWND parent) {
  if (!parent || !::IsWindow(parent)) return;
  parent_ = parent;
  Create(parent, _T("MessageBoxUI"), 0, 0);
  if (m_hWnd) CenterWindow();
}

void CKeFuMessageBoxUI::InitWindow() {
  const std::pair<const wchar_t*, UINT> buttons[] = {
      {L"btn_close", kClosed}, {L"btn_ok", kGoOn}, {L"btn_cancel", kCancel}};
  for (const auto& [name, code] : buttons)
    if (CControlUI* button = m_pm.FindControl(name))
      button->OnNotify += MakeDelegate(std::function<bool(void*)>([this, code = code](void* param) {
        if (static_cast<TNotifyUI*>(param)->sType == DUI_MSGTYPE_CLICK) Close(code);
        return true;
      }));
}

void CKeFuMessageBoxUI::SetTexts(const std::string& title, const std::string& content) {
  CControlUI* titleLabel = m_pm.FindControl(L"label_title");
  CControlUI* edit = m_pm.FindControl(L"edit_content");
  CControlUI* label = m_pm.FindControl(L"label_content");
  if (!titleLabel || !edit || !label) return;
  titleLabel->SetText(::Utf8ToWide(title).c_str());
  if (content.size() >= 220) {
    edit->SetText(::Utf8ToWide(content).c_str());
    edit->SetVisible(true);
    label->SetVisible(false);
  } else {
    label->SetText(::Utf8ToWide(content).c_str());
    label->SetFixedHeight(std::max(25, static_cast<int>(content.size() / 2 + 20)));
    label->SetVisible(true);
    edit->SetVisible(false);
  }
}

void CKeFuMessageBoxUI::SetSingleButton() {
  if (CControlUI* ok = m_pm.FindControl(L"btn_ok")) ok->SetText(L"确定");
  if (CControlUI* cancel = m_pm.FindControl(L"btn_cancel")) cancel->SetVisible(false);
}
