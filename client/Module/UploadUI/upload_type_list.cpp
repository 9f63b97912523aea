#include "Module/UploadUI/upload_type_list.h"

#include "Module/UploadUI/upload_texts.h"
#include "duilib/Control/UIList.h"
#include "win/window.h"

using namespace DuiLib;

CUploadTypeSelectListUI::CUploadTypeSelectListUI(HWND parent)
    : WndBaseUI(parent, L"Module/Upload/UploadFilterTypeListUI.xml", L"CUploadTypeSelectListUI",
                WaitingRect{0, 52, 480, 264}, 0x81, 0x100) {}

void CUploadTypeSelectListUI::Fill(const std::vector<std::pair<int, const char*>>& types) {
  auto* list = dynamic_cast<CContainerUI*>(m_pm.FindControl(L"file_type_list"));
  if (!list) return;
  for (const auto& [kind, id] : types) {
    auto* entry = new CListLabelElementUI;
    entry->SetAttribute(L"borderround", L"4,4");
    entry->SetText(padupload::Text(id).c_str());
    entry->SetTag(static_cast<UINT_PTR>(kind));
    entry->SetFixedHeight(32);
    list->Add(entry);
  }
  CDPI* dpi = m_pm.GetDPIObj();
  RECT rc{};
  ::GetWindowRect(m_hWnd, &rc);
  ::SetWindowPos(m_hWnd, nullptr, rc.left, rc.top, dpi->Scale(kWidth),
                 dpi->Scale(4 + kEntryHeight * static_cast<int>(types.size())), SWP_NOZORDER | SWP_NOACTIVATE);
}

void CUploadTypeSelectListUI::PlaceBelow(int x, int y) {
  RECT rc{};
  ::GetWindowRect(m_hWnd, &rc);
  const int width = rc.right - rc.left;
  ::SetWindowPos(m_hWnd, nullptr, x - width / 2, y + m_pm.GetDPIObj()->Scale(14), 0, 0,
                 SWP_NOZORDER | SWP_NOSIZE | SWP_NOACTIVATE);
}

void CUploadTypeSelectListUI::Notify(TNotifyUI& msg) {
  if (msg.sType == DUI_MSGTYPE_ITEMCLICK && msg.pSender) {
    chosenKind_ = static_cast<int>(msg.pSender->GetTag());
    Close(0);
    return;
  }
  WndBaseUI::Notify(msg);
}

LRESULT CUploadTypeSelectListUI::HandleMessage(UINT msg, WPARAM wParam, LPARAM lParam) {
  if ((msg == WM_ACTIVATE && LOWORD(wParam) == WA_INACTIVE) || (msg == WM_KEYDOWN && wParam == VK_ESCAPE)) {
    Close(1);
    return 0;
  }
  return WndBaseUI::HandleMessage(msg, wParam, lParam);
}
