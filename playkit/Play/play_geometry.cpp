#include "playkit/Play/play_geometry.h"

#include <cmath>
#include <utility>

namespace playgeometry {

namespace {
constexpr int kLandscapeWidth = 704;  // window of a landscape pad, before the bar is taken off
constexpr int kLandscapeHeight = 424;
constexpr int kBarSize = 40;
constexpr int kMinLong = 399;
constexpr int kMinShort = 244;
constexpr int kWorkAreaMargin = 20;  // a window never quite reaches the work area's height

int Width(const RECT& r) { return r.right - r.left; }
int Height(const RECT& r) { return r.bottom - r.top; }
}  // namespace

SIZE MinSize(bool landscape) { return landscape ? SIZE{kMinLong, kMinShort} : SIZE{kMinShort, kMinLong}; }

RECT CentredRect(int direction, const RECT& workArea, double dpiScale) {
  int width = static_cast<int>(std::lround(kLandscapeWidth * dpiScale));
  int height = static_cast<int>(std::lround(kLandscapeHeight * dpiScale));
  const int bar = static_cast<int>(std::lround(kBarSize * dpiScale));
  if (direction == 0) std::swap(width, height);
  width -= bar;
  if (height >= Height(workArea)) height = Height(workArea) - kWorkAreaMargin;
  const int left = workArea.left + (Width(workArea) - width) / 2;
  const int top = workArea.top + (Height(workArea) - height) / 2;
  return RECT{left, top, left + width, top + height};
}

RECT TurnedRect(const RECT& window) {
  const int cx = (window.left + window.right) / 2, cy = (window.top + window.bottom) / 2;
  const int width = Width(window), height = Height(window);
  const int left = cx - height / 2, top = cy - width / 2;
  return RECT{left, top, left + height, top + width};
}

bool Inside(const RECT& r, const RECT& area) {
  return r.left >= area.left && r.top >= area.top && r.right <= area.right && r.bottom <= area.bottom;
}

}  // namespace playgeometry
