#include "playkit/Play/window_place.h"

#include "playkit/Play/play_params.h"
#include "playkit/Play/player_data_helper.h"
#include "playkit/Play/screen_direction.h"
#include "playkit/Util/play_services.h"
#include "win/window.h"

void WindowPlace::Restore() {
  const HWND hwnd = sink_.hwnd();
  RECT r{};
  int bar = 1, screen = 0;
  // The user may give every play window one size.
  int oneWidth = 0, oneHeight = 0;
  const bool oneSize = store_.ReadPlayerSize(&oneWidth, &oneHeight) == 1 && oneWidth > 0 && oneHeight > 0;
  if (oneSize) {
    const double scale = sink_.dpiScale();
    ::MoveWindow(hwnd, 0, 0, static_cast<int>(oneWidth * scale), static_cast<int>(oneHeight * scale), TRUE);
  }
  if (!store_.IsPosCentred() && store_.ReadPalyerUIPosition(params_.padCode, r, bar, screen) == 0) {
    RECT now{};
    ::GetWindowRect(hwnd, &now);
    if (oneSize) r.right = r.left + (now.right - now.left), r.bottom = r.top + (now.bottom - now.top);
    ::MoveWindow(hwnd, r.left, r.top, r.right - r.left, r.bottom - r.top, TRUE);
    // The direction it was saved in (written as 0 for landscape, 1 for portrait), until the stream tells.
    if (screen == 0 || screen == 1) direction_.Set(screen == 0 ? 1 : 0);
  } else {
    sink_.centre();
  }
  // The right bar as the user left it: unfolded unless it was folded.
  sink_.showRightBar(bar != 0);
  sink_.reportDirection(store_.ReadScreenSetting());
}

void WindowPlace::Save() {
  const HWND hwnd = sink_.hwnd();
  if (sink_.fullScreen() || !::IsWindow(hwnd)) return;
  PLOG_D("SaveWindowPosition:%d", store_.IsPosCentred() ? 1 : 0);
  RECT r{};
  ::GetWindowRect(hwnd, &r);
  if (store_.SavePlayerUIPosition(params_.padCode, r.left, r.top, r.right, r.bottom, direction_.Landscape() ? 0 : 1) !=
      0)
    PLOG_E("error");
}

void WindowPlace::SaveBar(bool shown) { store_.SaveBarState(params_.padCode, sink_.fullScreen() || shown ? 1 : 0); }
