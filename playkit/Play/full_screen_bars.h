// The bars of full screen that hide themselves: the right bar a second after the cursor left it
// (timer 3046), the top bar after two (timer 3048); the cursor at the screen's right edge or top
// brings each back.
#pragma once

#include <functional>
#include <utility>

#include "duilib/UIlib.h"

class FullScreenBars {
 public:
  static constexpr UINT_PTR kRightBarHideTimer = 3046;
  static constexpr UINT_PTR kTopBarHideTimer = 3048;

  struct Sink {
    std::function<HWND()> hwnd;
    std::function<DuiLib::CControlUI*()> rightBar;
    std::function<DuiLib::CControlUI*()> topBar;
    std::function<void(bool shown)> showRightBar;
    std::function<bool()> qualityPopupShown;  // the bars stay while the quality list is open
    std::function<void()> rightBarHidden;     // what goes with the right bar
  };

  explicit FullScreenBars(Sink sink) : sink_(std::move(sink)) {}

  void ArmRightBarHide();
  void ArmTopBarHide();
  // Leaving full screen: neither bar hides any more, and the next full screen starts afresh.
  void Stop();
  // True for the two timers.
  bool OnTimer(UINT_PTR id);
  void OnMouseMove(POINT at);

 private:
  Sink sink_;
  int rightBarTicks_ = 0;
  bool rightBarArmed_ = false;
  int topBarTicks_ = 0;
  bool topBarArmed_ = false;
};
