/*
 * Sizes a small pop-up to its text, places it left of an anchor rectangle and starts a timer that
 * destroys it. Destruction ends in OnFinalMessage, which notifies the owner and deletes the
 * object, so it must be created with new and not used afterwards.
 */
#include "playkit/Play/ToolBar/tool_tips_ui.h"

using namespace DuiLib;

namespace {
constexpr int kTextPadding = 10;
constexpr int kHeight = 28;
constexpr int kGap = 6;
}  // namespace

CToolTipsUI::CToolTipsUI(HWND owner) : owner_(owner) {
  Create(owner, _T("ToolTipsUI"), WS_POPUP, WS_EX_TOOLWINDOW, 0, 0, 80, kHeight);
}

CDuiString CToolTipsUI::Text() {
  CControlUI* label = m_pm.FindControl(_T("lab_tips"));
  return label ? label->GetText() : CDuiString();
}

void CToolTipsUI::ShowBeside(const CDuiString& text, const RECT& anchor, UINT lifetimeMs) {
  CControlUI* label = m_pm.FindControl(_T("lab_tips"));
  if (!label) return;
  label->SetText(text);
  const int font = static_cast<CLabelUI*>(label)->GetFont();
  const int textWidth = CRenderEngine::MeasureTextWidth(m_pm.GetFontInfo(font), text.GetData());
  const float scale = m_pm.GetDPIObj()->GetScale() / 100.0f;
  const int width = textWidth + static_cast<int>(2 * kTextPadding * scale);
  const int height = static_cast<int>(kHeight * scale);
  // Centres the pop-up on the anchor: for 100 to 132 at scale 100, (232 - 28) / 2 gives a top of
  // 102.
  const int top = (anchor.top + anchor.bottom - height) / 2;
  ::SetWindowPos(GetHWND(), HWND_TOPMOST, anchor.left - width - static_cast<int>(kGap * scale), top, width, height,
                 SWP_NOACTIVATE);
  // Shown without taking the focus, so keys keep going to the window the user works in.
  ShowWindow(true, false);
  ::SetTimer(GetHWND(), kCloseTimer, lifetimeMs, nullptr);
}

LRESULT CToolTipsUI::HandleCustomMessage(UINT msg, WPARAM wParam, LPARAM lParam, BOOL& handled) {
  if (msg == WM_TIMER && wParam == kCloseTimer) {
    // Set before DestroyWindow, which leads to delete this; no member may be touched after that
    // call.
    handled = TRUE;
    ::KillTimer(GetHWND(), kCloseTimer);
    ::DestroyWindow(GetHWND());
    return 0;
  }
  return WindowImplBase::HandleCustomMessage(msg, wParam, lParam, handled);
}

void CToolTipsUI::OnFinalMessage(HWND hwnd) {
  WindowImplBase::OnFinalMessage(hwnd);
  // The handle tells the owner which pop-up went, should it have made another since.
  if (::IsWindow(owner_)) ::PostMessageW(owner_, kGoneMessage, reinterpret_cast<WPARAM>(hwnd), 0);
  // Must stay last, as owner_ is read just above.
  delete this;
}
