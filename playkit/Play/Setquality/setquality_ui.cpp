#include "playkit/Play/Setquality/setquality_ui.h"

#include <algorithm>
#include <string>

using namespace DuiLib;

namespace {

constexpr DWORD kPopupStyle = WS_POPUP;
constexpr DWORD kPopupExStyle = WS_EX_TOOLWINDOW;

std::wstring OptionName(int level) { return L"opt_quality_" + std::to_wstring(level); }

}  // namespace

CSetqualityUI::CSetqualityUI(HWND parent, Choice choice)
    : WndBaseUI(parent, L"PlayUI/xml/SetqualityUI.xml", L"CSetqualityUI", WaitingRect{}, kPopupStyle, kPopupExStyle),
      choice_(std::move(choice)) {}

void CSetqualityUI::Popup(POINT screen, int level) {
  for (int i = 0; i < kLevels; ++i)
    if (auto* option = dynamic_cast<COptionUI*>(m_pm.FindControl(OptionName(i).c_str())))
      option->Selected(i == level, false);
  RECT r{};
  ::GetWindowRect(m_hWnd, &r);
  ::MoveWindow(m_hWnd, screen.x, screen.y, r.right - r.left, r.bottom - r.top, TRUE);
  ShowWindow(true, true);
}

void CSetqualityUI::Notify(TNotifyUI& msg) {
  if (msg.sType == DUI_MSGTYPE_CLICK && msg.pSender) {
    const std::wstring name = msg.pSender->GetName().GetData();
    for (int i = 0; i < kLevels; ++i) {
      if (name != OptionName(i)) continue;
      ShowWindow(false, false);
      if (choice_) choice_(i);
      return;
    }
  }
  WndBaseUI::Notify(msg);
}

LRESULT CSetqualityUI::HandleMessage(UINT msg, WPARAM wParam, LPARAM lParam) {
  // The pop-up goes away when the user turns to another window.
  if (msg == WM_ACTIVATE && LOWORD(wParam) == WA_INACTIVE && ::IsWindowVisible(m_hWnd)) ShowWindow(false, false);
  return WndBaseUI::HandleMessage(msg, wParam, lParam);
}

PopLoadingUI::PopLoadingUI(HWND parent)
    : WndBaseUI(parent, L"PlayUI/xml/PopLoadingUI.xml", L"PopLoadingUI", WaitingRect{}, kPopupStyle, kPopupExStyle) {}

void PopLoadingUI::ShowOver(HWND parent, int top) {
  RECT client{};
  ::GetClientRect(parent, &client);
  top = std::clamp(top, 0, static_cast<int>(client.bottom));
  POINT origin{0, top};
  ::ClientToScreen(parent, &origin);
  ::MoveWindow(m_hWnd, origin.x, origin.y, client.right, client.bottom - top, TRUE);
  ShowWindow(true, false);
}
