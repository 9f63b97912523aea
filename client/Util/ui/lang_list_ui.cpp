#include "lang_list_ui.h"

#include <string>

#include "../language.h"
#include "../text_convert.h"

using namespace DuiLib;

CLangListUI::CLangListUI(HWND owner) : owner_(owner) {}

HWND CLangListUI::CreatePopup() { return Create(owner_, L"langListUI", WS_POPUP, WS_EX_TOOLWINDOW); }

void CLangListUI::FillItems(const std::vector<int>& indexes) {
  auto* list = static_cast<CListUI*>(m_pm.FindControl(L"language_list"));
  if (!list) return;
  list->RemoveAll();
  for (int index : indexes) {
    auto* item = new CListLabelElementUI();
    const std::wstring id = L"id_show_lang_item_" + ::Utf8ToWide(LanguageManager::Instance()->GetLanguageCode(index));
    item->SetText(id.c_str());
    item->SetUserData(std::to_wstring(index).c_str());
    item->SetFixedHeight(32);
    list->Add(item);
  }
  itemCount_ = static_cast<int>(indexes.size());
  CDPI* dpi = m_pm.GetDPIObj();
  ::SetWindowPos(GetHWND(), nullptr, 0, 0, dpi->Scale(272), dpi->Scale(88 + 32 * itemCount_),
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void CLangListUI::ShowAt(int x, int y) {
  // The list's own height keeps every item visible (a fixed 112 would cut three).
  CDPI* dpi = m_pm.GetDPIObj();
  const int height = itemCount_ > 0 ? 88 + 32 * itemCount_ : 112;
  ::SetWindowPos(GetHWND(), nullptr, x, y, dpi->Scale(272), dpi->Scale(height), SWP_NOZORDER);
  ShowWindow(true);
}

void CLangListUI::Notify(TNotifyUI& msg) {
  if (msg.sType == DUI_MSGTYPE_ITEMCLICK && msg.pSender) {
    chosen_ = std::stoi(std::wstring(msg.pSender->GetUserData().GetData()));
    Close(0);
    return;
  }
  WindowImplBase::Notify(msg);
}

LRESULT CLangListUI::HandleMessage(UINT msg, WPARAM wParam, LPARAM lParam) {
  if (msg == kArmMessage) {
    armed_ = true;
  } else if (msg == WM_WINDOWPOSCHANGING && armed_) {
    const POINT pt{static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
    RECT rc{};
    ::GetWindowRect(GetHWND(), &rc);
    if (pt.x < rc.left || pt.x >= rc.right || pt.y < rc.top || pt.y >= rc.bottom) Close(1);
  }
  return WindowImplBase::HandleMessage(msg, wParam, lParam);
}
