/*
 * Builds a small hint window, fits it to its text and shows it without taking the focus.
 * ShowBeside measures, places and shows it, then restarts the timer; the timer message arrives in
 * HandleCustomMessage, which calls Hide, and Hide stops the timer before it hides the window.
 */
#include "playkit/KeySettings/key_hint_popup.h"

#include "win/display.h"

using namespace DuiLib;

namespace {
constexpr int kTextPadding = 10;
constexpr int kHeight = 28;
constexpr int kGap = 4;
}  // namespace

KeyHintPopup::KeyHintPopup(HWND owner) {
  Create(owner, _T("KeyHintPopup"), WS_POPUP, WS_EX_TOOLWINDOW, 0, 0, 160, kHeight);
}

std::wstring KeyHintPopup::Text() {
  CControlUI* label = m_pm.FindControl(_T("lab_hint"));
  return label ? std::wstring(label->GetText().GetData()) : std::wstring();
}

bool KeyHintPopup::IsShown() const { return GetHWND() && ::IsWindowVisible(GetHWND()); }

void KeyHintPopup::ShowBeside(const std::wstring& text, const RECT& anchor) {
  CControlUI* label = m_pm.FindControl(_T("lab_hint"));
  if (!label || !GetHWND()) return;
  label->SetText(text.c_str());
  const int font = static_cast<CLabelUI*>(label)->GetFont();
  const int textWidth = CRenderEngine::MeasureTextWidth(m_pm.GetFontInfo(font), text.c_str());
  // Only the padding, height and gap are scaled; the measured text width is used as it comes. At
  // 150 percent a text 100 pixels wide gives a window of 130 by 42 with a gap of 6.
  const float scale = m_pm.GetDPIObj()->GetScale() / 100.0f;
  const int width = textWidth + static_cast<int>(2 * kTextPadding * scale);
  const int height = static_cast<int>(kHeight * scale);
  const int gap = static_cast<int>(kGap * scale);
  const int left = (anchor.left + anchor.right - width) / 2;
  int top = anchor.bottom + gap;
  MONITORINFO monitor{};
  monitor.cbSize = sizeof(monitor);
  // The work area leaves out the taskbar. At 100 percent, with an anchor from 980 to 1030 and a
  // work area ending at 1040, the hint would end at 1062, so it goes to 980 - 4 - 28 = 948.
  if (::GetMonitorInfoW(::MonitorFromRect(&anchor, MONITOR_DEFAULTTONEAREST), &monitor) &&
      top + height > monitor.rcWork.bottom)
    top = anchor.top - gap - height;
  ::SetWindowPos(GetHWND(), HWND_TOPMOST, left, top, width, height, SWP_NOACTIVATE);
  ShowWindow(true, false);
  ::KillTimer(GetHWND(), kHideTimer);
  ::SetTimer(GetHWND(), kHideTimer, kLifetimeMs, nullptr);
}

void KeyHintPopup::Hide() {
  if (!GetHWND()) return;
  ::KillTimer(GetHWND(), kHideTimer);
  if (::IsWindowVisible(GetHWND())) ShowWindow(false, false);
}

LRESULT KeyHintPopup::HandleCustomMessage(UINT msg, WPARAM wParam, LPARAM lParam, BOOL& handled) {
  if (msg == WM_TIMER && wParam == kHideTimer) {
    handled = TRUE;
    Hide();
    return 0;
  }
  return WindowImplBase::HandleCustomMessage(msg, wParam, lParam, handled);
}
