#include <gtest/gtest.h>

#include "capture/synthetic.h"

namespace zu::capture::synthetic {
namespace {

Rgb PixelAt(const CameraFrame& f, int x, int y) {
  const std::uint8_t* p = f.bgr.data() + (static_cast<std::size_t>(f.height - 1 - y) * f.width + x) * 3;
  return {p[2], p[1], p[0]};
}

void ExpectRgb(Rgb got, Rgb want, const char* where) {
  EXPECT_EQ(got.r, want.r) << where;
  EXPECT_EQ(got.g, want.g) << where;
  EXPECT_EQ(got.b, want.b) << where;
}

TEST(Pattern, CornerMarksSitInTheCornersAsShown) {
  CameraFrame f;
  f.width = 640;
  f.height = 480;
  DrawPattern(f, 7);
  ExpectRgb(PixelAt(f, 1, 1), kMarkTopLeft, "top left");
  ExpectRgb(PixelAt(f, 638, 1), kMarkTopRight, "top right");
  ExpectRgb(PixelAt(f, 1, 478), kMarkBottomLeft, "bottom left");
  ExpectRgb(PixelAt(f, 638, 478), kMarkBottomRight, "bottom right");
  // Blue first in each pixel: the first byte of the buffer is the bottom-left mark's blue.
  EXPECT_EQ(f.bgr[0], 255);
  EXPECT_EQ(f.bgr[2], 0);
}

// The counter reads back through every quarter turn of the picture.
TEST(Pattern, CounterReadsBackInEveryTurn) {
  CameraFrame f;
  f.width = 300;
  f.height = 300;
  DrawPattern(f, 0xA5C3);
  std::vector<std::uint8_t> luma(300 * 300), turned(300 * 300);
  for (int y = 0; y < 300; ++y)
    for (int x = 0; x < 300; ++x) luma[y * 300 + x] = PixelAt(f, x, y).g;
  const int side = CounterSide(300, 300);
  for (int turns = 0; turns < 4; ++turns) {
    EXPECT_EQ(ReadCounter(luma.data(), 300, 300, 300, side, turns), 0xA5C3) << turns;
    // One more clockwise quarter: output (r, c) = input (n - 1 - c, r).
    for (int r = 0; r < 300; ++r)
      for (int c = 0; c < 300; ++c) turned[r * 300 + c] = luma[(299 - c) * 300 + r];
    luma.swap(turned);
  }
  const std::vector<std::uint8_t> grey(300 * 300, 128);
  EXPECT_EQ(ReadCounter(grey.data(), 300, 300, 300, side, 0), -1);
}

}  // namespace
}  // namespace zu::capture::synthetic
