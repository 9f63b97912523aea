#include "playkit/Play/window_shape.h"

#include <algorithm>

#include "playkit/Play/dpi_scale.h"
#include "playkit/Play/play_geometry.h"
#include "playkit/Play/screen_direction.h"
#include "win/display.h"

namespace {

int Width(const RECT& r) { return r.right - r.left; }
int Height(const RECT& r) { return r.bottom - r.top; }

}  // namespace

void WindowShape::SetMinSize(bool landscape) {
  if (minSizeCleared_) return;
  const SIZE least = playgeometry::MinSize(landscape);
  pm_.SetMinInfo(least.cx, least.cy);
}

void WindowShape::ClearMinSize() {
  // Until the user sizes the window, it keeps whatever size it is given (an arrangement's cell).
  pm_.SetMinInfo(0, 0);
  minSizeCleared_ = true;
}

void WindowShape::UserSized() {
  if (!minSizeCleared_) return;
  minSizeCleared_ = false;
  SetMinSize(direction_.Landscape());
}

void WindowShape::Centre(int direction) {
  direction_.Set(direction);
  if (!sink_.fullScreen()) {
    RECT work{};
    ::SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
    SetMinSize(direction == 1);
    const RECT r = playgeometry::CentredRect(direction, work, playkit::DpiScale(pm_));
    ::MoveWindow(sink_.hwnd(), r.left, r.top, Width(r), Height(r), TRUE);
  }
  sink_.showDirection(direction == 1);
  sink_.recentreNotices();
  sink_.relayoutBars();
}

void WindowShape::TurnByUser() {
  direction_.TurnByUser(sink_.fullScreen());
  sink_.showDirection(direction_.Landscape());
  ApplyTurn();
}

void WindowShape::ApplyTurn() {
  const HWND hwnd = sink_.hwnd();
  if (!sink_.fullScreen()) {
    RECT r{};
    ::GetWindowRect(hwnd, &r);
    const RECT turned = playgeometry::TurnedRect(r);
    MONITORINFO monitor;
    const bool onMonitor = ::GetMonitorInfoW(::MonitorFromWindow(hwnd, MONITOR_DEFAULTTONEAREST), &monitor) &&
                           playgeometry::Inside(turned, monitor.rcMonitor);
    if (onMonitor) {
      SetMinSize(direction_.Landscape());
      const SIZE least = pm_.GetMinInfo();
      ::MoveWindow(hwnd, turned.left, turned.top, std::max(Width(turned), static_cast<int>(least.cx)),
                   std::max(Height(turned), static_cast<int>(least.cy)), TRUE);
      sink_.moved();
    } else {
      Centre(direction_.Value());
    }
  }
  sink_.relayoutBars();
  sink_.recentreNotices();
  sink_.turned();
  sink_.showDirection(direction_.Landscape());
  sink_.reportDirection(direction_.Value());
}

void WindowShape::FollowStream(int direction) {
  // Once the user turned the window, the pad's turns no longer do.
  if (!direction_.FollowsStream()) return;
  if (!sink_.fullScreen()) {
    FitToPad(direction);
    return;
  }
  if (direction_.Value() == direction) return;
  direction_.Set(direction);
  sink_.showDirection(direction == 1);
  sink_.relayoutBars();
}

void WindowShape::FitToPad(int orientation) {
  // The main client hears of each turn (it may arrange the windows anew).
  if (direction_.Value() != orientation) sink_.reportDirection(orientation);
  direction_.Set(orientation);
  // A window restored in the other shape turns too.
  RECT client{};
  ::GetClientRect(sink_.hwnd(), &client);
  const int bar = sink_.rightBarWidth();
  const int videoW = client.right - bar, videoH = client.bottom - kTitleHeight;
  if (videoW <= 0 || videoH <= 0 || (videoW > videoH) == direction_.Landscape()) return;
  sink_.resizeClient(videoH + bar, videoW + kTitleHeight);
  pm_.NeedUpdate();
  pm_.Invalidate();
}
