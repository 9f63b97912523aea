// Control + wheel as a pinch on the pad: two points on one line move apart (wheel up) or together
// (wheel down) in seven steps 50 ms apart (timer 21149), then both lift. One pinch at a time in the
// process, whichever window plays it.
#pragma once

#include <functional>
#include <utility>

#include "duilib/UIlib.h"

class WheelPinch {
 public:
  static constexpr UINT_PTR kTimer = 21149;

  struct Sink {
    std::function<HWND()> hwnd;
    std::function<void()> endSwipe;            // a wheel swipe under way ends before the pinch begins
    std::function<void(bool on)> wheelSwipes;  // the video's wheel swipes, off while the pinch runs
    std::function<void(int action, int count, const int* x, const int* y)> touch;
  };

  explicit WheelPinch(Sink sink) : sink_(std::move(sink)) {}

  static bool Running();
  void Start(short wheelDelta);
  // The timer: the next move, or the lift after the last.
  void Step();
  // The window goes: a pinch of its own ends, without the lift.
  void Stop();

 private:
  void End();

  Sink sink_;
  int step_ = -1;  // -1: no pinch of this window runs
  int leftX_ = 0;
  int rightX_ = 0;
  int stride_ = 0;  // per move: the left point's change (the right one moves the other way)
};
