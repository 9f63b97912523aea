#include "playkit/Play/full_screen_bars.h"

using namespace DuiLib;

namespace {
constexpr UINT kTickMs = 1000;
constexpr int kRightBarTicks = 1;
constexpr int kTopBarTicks = 2;
constexpr int kEdge = 2;  // the cursor this near the screen's right edge (or its top) brings a bar back
}  // namespace

void FullScreenBars::ArmRightBarHide() {
  rightBarArmed_ = true;
  ::SetTimer(sink_.hwnd(), kRightBarHideTimer, kTickMs, nullptr);
}

void FullScreenBars::ArmTopBarHide() {
  topBarArmed_ = true;
  ::SetTimer(sink_.hwnd(), kTopBarHideTimer, kTickMs, nullptr);
}

void FullScreenBars::Stop() {
  ::KillTimer(sink_.hwnd(), kTopBarHideTimer);
  ::KillTimer(sink_.hwnd(), kRightBarHideTimer);
  topBarArmed_ = rightBarArmed_ = false;
  topBarTicks_ = rightBarTicks_ = 0;
}

bool FullScreenBars::OnTimer(UINT_PTR id) {
  switch (id) {
    case kRightBarHideTimer:
      if (++rightBarTicks_ < kRightBarTicks) return true;
      rightBarTicks_ = 0;
      ::KillTimer(sink_.hwnd(), kRightBarHideTimer);
      sink_.showRightBar(false);
      rightBarArmed_ = false;
      sink_.rightBarHidden();
      return true;
    case kTopBarHideTimer:
      if (++topBarTicks_ < kTopBarTicks) return true;
      topBarTicks_ = 0;
      ::KillTimer(sink_.hwnd(), kTopBarHideTimer);
      if (CControlUI* bar = sink_.topBar()) bar->SetVisible(false);
      topBarArmed_ = false;
      return true;
    default: return false;
  }
}

void FullScreenBars::OnMouseMove(POINT at) {
  const HWND hwnd = sink_.hwnd();
  RECT client{};
  ::GetClientRect(hwnd, &client);
  const bool qualityShown = sink_.qualityPopupShown();
  if (CControlUI* bar = sink_.rightBar()) {
    if (bar->IsVisible()) {
      if (PtInRectUI(bar->GetPos(), at)) {
        rightBarTicks_ = 0;
        rightBarArmed_ = false;
        ::KillTimer(hwnd, kRightBarHideTimer);
      } else if (!rightBarArmed_ && !qualityShown) {
        ArmRightBarHide();
      }
    } else if (at.x >= client.right - kEdge) {
      sink_.showRightBar(true);
      ArmRightBarHide();
    }
  }
  if (CControlUI* bar = sink_.topBar()) {
    if (bar->IsVisible()) {
      if (PtInRectUI(bar->GetPos(), at)) {
        topBarTicks_ = 0;
        topBarArmed_ = false;
        ::KillTimer(hwnd, kTopBarHideTimer);
      } else if (!topBarArmed_ && !qualityShown) {
        ArmTopBarHide();
      }
    } else if (at.y < kEdge) {
      bar->SetVisible(true);
      ArmTopBarHide();
    }
  }
}
