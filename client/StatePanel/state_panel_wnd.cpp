#include "StatePanel/state_panel_wnd.h"

#include "StatePanel/dev_state_handler.h"
#include "StatePanel/state_kinds.h"
#include "Util/report.h"
#include "duilib/Control/UIButton.h"

using namespace DuiLib;
using statepanel::kStateKinds;

StatePanelWnd::StatePanelWnd(HWND mainWindow, DevStateHandler* handler)
    : WndBaseUI(mainWindow, L"MainUI/xml/StatePanelWnd.xml", L"StatePanelWnd", WaitingRect{}, WS_POPUP,
                WS_EX_TOOLWINDOW),
      handler_(handler),
      main_(mainWindow) {}

void StatePanelWnd::Place() {
  RECT rc{};
  if (!main_ || !::GetWindowRect(main_, &rc)) return;
  if (rc.left == lastMain_.left && rc.top == lastMain_.top && rc.right == lastMain_.right &&
      rc.bottom == lastMain_.bottom)
    return;
  lastMain_ = rc;
  CDPI dpi;
  ::SetWindowPos(m_hWnd, nullptr, rc.left + dpi.Scale(leftOffset_), rc.bottom - dpi.Scale(136) + dpi.Scale(1), 0, 0,
                 SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void StatePanelWnd::Update() {
  Place();
  for (int i = 0; i < 6; ++i) {
    auto* button = static_cast<CButtonUI*>(m_pm.FindControl(kStateKinds[i].button));
    if (!button) continue;
    const int count = statepanel::StateCount(kStateKinds[i].kind);
    wchar_t text[64];
    std::swprintf(text, 64, kStateKinds[i].format, count);
    button->SetText(text);
    const bool marked = i < 3 && count > 0;
    button->SetFont(marked ? 130 : 12);
    button->SetTextColor(marked ? kStateKinds[i].rowColour : 0xFF14141A);
  }
}

void StatePanelWnd::ShowPanel() {
  Update();
  ::ShowWindow(m_hWnd, SW_SHOWNOACTIVATE);
}

void StatePanelWnd::HighlightKind(int kind) {
  highlighted_ = kind;
  for (const auto& k : kStateKinds)
    if (CControlUI* button = m_pm.FindControl(k.button)) button->SetBkColor(k.kind == kind ? 0xFFE7E7E7 : 0xFFFFFFFF);
}

void StatePanelWnd::Notify(TNotifyUI& msg) {
  if (msg.sType == DUI_MSGTYPE_CLICK && msg.pSender) {
    const std::wstring name = msg.pSender->GetName().GetData();
    if (name == L"btn_close1") {
      ::ShowWindow(m_hWnd, SW_HIDE);
      return;
    }
    if (const statepanel::StateKind* k = statepanel::FindStateButton(name.c_str())) {
      util::Report::Instance()->ReportStatInfo("padgrouparea_status_click",
                                               util::Report::MakeJsonString("status", k->reportName));
      if (handler_) {
        HighlightKind(highlighted_ == k->kind ? 0 : k->kind);
        handler_->SelectState(k->kind, statepanel::StateCount(k->kind), k->eventName, true);
      }
      return;
    }
  }
  WndBaseUI::Notify(msg);
}

LRESULT StatePanelWnd::HandleMessage(UINT msg, WPARAM wParam, LPARAM lParam) {
  if (msg == WM_WINDOWPOSCHANGING && ::IsWindowVisible(m_hWnd)) Place();
  return WndBaseUI::HandleMessage(msg, wParam, lParam);
}

void StatePanelWnd::OnFinalMessage(HWND hwnd) {
  if (handler_ && handler_->Panel() == this) handler_->PanelGone();
  WndBaseUI::OnFinalMessage(hwnd);
  delete this;
}
