#include "MainUI/pop_version_new_ui.h"

#include "duilib/UIlib.h"

using namespace DuiLib;

namespace {

const wchar_t* const kHints[] = {L"vlay_kefu", L"vlay_search", L"vlay_state", L"vlay_drag", L"vlay_view"};
const wchar_t* const kNext[] = {L"btn_kefu_next", L"btn_search_next", L"btn_state_next", L"btn_drag_next"};
const wchar_t* const kFront[] = {L"btn_search_front", L"btn_state_front", L"btn_drag_front", L"btn_view_front"};

}  // namespace

PopVersionNewUI::PopVersionNewUI(HWND owner)
    : WndBaseUI(owner, L"VerIntro/VerInfoUI.xml", L"PopVersionNewUI", WaitingRect{}, WS_POPUP, 0), owner_(owner) {
  if (!m_hWnd) return;
  CoverParent();
  RECT rc{};
  GetClientRect(m_hWnd, &rc);
  if (CControlUI* kefu = m_pm.FindControl(L"vlay_kefu"))
    kefu->SetPadding(RECT{12, rc.bottom - kefu->GetFixedHeight() - 22, 0, 0});
}

LRESULT PopVersionNewUI::HandleMessage(UINT msg, WPARAM wParam, LPARAM lParam) {
  if (msg == WM_SYSKEYDOWN && wParam == VK_F4) return 0;
  return WndBaseUI::HandleMessage(msg, wParam, lParam);
}

void PopVersionNewUI::ShowHint(int hint) {
  if (hint < 0 || hint > 4) return;
  CControlUI* from = m_pm.FindControl(kHints[hint_]);
  CControlUI* to = m_pm.FindControl(kHints[hint]);
  if (!to) return;
  RECT rc{};
  GetClientRect(m_hWnd, &rc);
  // Going on places the hint beside the control it tells of; going back keeps where it was.
  if (hint > hint_) {
    switch (hint) {
      case 1: to->SetPadding(RECT{260, 52, 0, 0}); break;
      case 2: to->SetPadding(RECT{66, rc.bottom - to->GetFixedHeight() - 12, 0, 0}); break;
      case 3: to->SetPadding(RECT{60, 162, 0, 0}); break;
      case 4: to->SetPadding(RECT{rc.right - to->GetFixedWidth() - 10, 42, 0, 0}); break;
      default: break;
    }
  }
  if (from) from->SetVisible(false);
  to->SetVisible(true);
  hint_ = hint;
}

void PopVersionNewUI::Notify(TNotifyUI& msg) {
  if (msg.sType != DUI_MSGTYPE_CLICK || !msg.pSender) return WndBaseUI::Notify(msg);
  const CDuiString name = msg.pSender->GetName();
  if (name == L"btn_close1" || name == L"btn_view_over") {
    Close(0);
    return;
  }
  for (int i = 0; i < 4; ++i) {
    if (name == kNext[i]) return ShowHint(i + 1);
    if (name == kFront[i]) return ShowHint(i);
  }
  WndBaseUI::Notify(msg);
}
