#include "playkit/Play/wheel_pinch.h"

#include <atomic>

namespace {

constexpr int kPinchY = 640;
constexpr int kPinchMoves = 7;
constexpr int kPinchStride = 3;
constexpr UINT kPinchStepMs = 50;
constexpr int kTouchDown = 0, kTouchUp = 1, kTouchMove = 2;

std::atomic<bool> gPinchRunning{false};

}  // namespace

bool WheelPinch::Running() { return gPinchRunning.load(); }

void WheelPinch::Start(short wheelDelta) {
  gPinchRunning = true;
  sink_.endSwipe();
  sink_.wheelSwipes(false);
  const bool spread = wheelDelta > 0;
  leftX_ = spread ? 340 : 320;
  rightX_ = spread ? 380 : 400;
  stride_ = spread ? -kPinchStride : kPinchStride;
  const int x[2] = {leftX_, rightX_}, y[2] = {kPinchY, kPinchY};
  sink_.touch(kTouchDown, 2, x, y);
  step_ = 0;
  Step();
  ::SetTimer(sink_.hwnd(), kTimer, kPinchStepMs, nullptr);
}

void WheelPinch::Step() {
  if (step_ < 0) return;
  if (step_ < kPinchMoves) {
    const int x[2] = {leftX_ + stride_ * step_, rightX_ - stride_ * step_};
    const int y[2] = {kPinchY, kPinchY};
    sink_.touch(kTouchMove, 2, x, y);
    ++step_;
    return;
  }
  const int none[2] = {-1, -1};
  sink_.touch(kTouchUp, 0, none, none);
  End();
}

void WheelPinch::Stop() {
  if (step_ >= 0) End();
}

void WheelPinch::End() {
  ::KillTimer(sink_.hwnd(), kTimer);
  step_ = -1;
  sink_.wheelSwipes(true);
  gPinchRunning = false;
}
