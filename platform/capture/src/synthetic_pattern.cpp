// The synthetic camera's picture and its reading back.
#include <algorithm>

#include "capture/synthetic.h"

namespace zu::capture::synthetic {
namespace {

constexpr int kGridCells = 4;

void Fill(CameraFrame& f, int x0, int y0, int side, Rgb c) {
  for (int y = y0; y < std::min(f.height, y0 + side); ++y) {
    // Rows are stored bottom row first.
    std::uint8_t* row = f.bgr.data() + static_cast<std::size_t>(f.height - 1 - y) * f.width * 3;
    for (int x = x0; x < std::min(f.width, x0 + side); ++x) {
      row[x * 3] = c.b;
      row[x * 3 + 1] = c.g;
      row[x * 3 + 2] = c.r;
    }
  }
}

}  // namespace

int MarkSide(int width, int height) { return std::max(2, std::min(width, height) / 6); }

int CounterSide(int width, int height) { return std::max(kGridCells, std::min(width, height) / 3); }

void DrawPattern(CameraFrame& f, std::uint32_t counter) {
  f.bgr.assign(static_cast<std::size_t>(f.width) * f.height * 3, 0);
  // Diagonal grey stripes that move with every picture.
  for (int y = 0; y < f.height; ++y) {
    std::uint8_t* row = f.bgr.data() + static_cast<std::size_t>(f.height - 1 - y) * f.width * 3;
    for (int x = 0; x < f.width; ++x) {
      const int phase = (x + y + static_cast<int>(counter) * 4) & 63;
      const auto v = static_cast<std::uint8_t>(96 + phase);
      row[x * 3] = row[x * 3 + 1] = row[x * 3 + 2] = v;
    }
  }
  const int m = MarkSide(f.width, f.height);
  Fill(f, 0, 0, m, kMarkTopLeft);
  Fill(f, f.width - m, 0, m, kMarkTopRight);
  Fill(f, 0, f.height - m, m, kMarkBottomLeft);
  Fill(f, f.width - m, f.height - m, m, kMarkBottomRight);
  const int side = CounterSide(f.width, f.height);
  const int cell = side / kGridCells;
  const int x0 = (f.width - side) / 2;
  const int y0 = (f.height - side) / 2;
  for (int bit = 0; bit < kGridCells * kGridCells; ++bit) {
    const bool on = (counter >> bit) & 1u;
    const Rgb c = on ? Rgb{255, 255, 255} : Rgb{0, 0, 0};
    Fill(f, x0 + (bit % kGridCells) * cell, y0 + (bit / kGridCells) * cell, cell, c);
  }
}

int ReadCounter(const std::uint8_t* luma, int stride, int width, int height, int gridSide, int quarterTurnsClockwise) {
  if (!luma || width <= 0 || height <= 0 || gridSide < kGridCells) return -1;
  const int turns = ((quarterTurnsClockwise % 4) + 4) % 4;
  const int cell = gridSide / kGridCells;
  const int x0 = (width - gridSide) / 2;
  const int y0 = (height - gridSide) / 2;
  int value = 0;
  for (int bit = 0; bit < kGridCells * kGridCells; ++bit) {
    // The cell's place in the camera's picture, then turned as the picture was.
    int c = bit % kGridCells;
    int r = bit / kGridCells;
    for (int t = 0; t < turns; ++t) {
      const int nr = c;
      c = kGridCells - 1 - r;
      r = nr;
    }
    const int x = x0 + c * cell + cell / 2;
    const int y = y0 + r * cell + cell / 2;
    if (x < 0 || y < 0 || x >= width || y >= height) return -1;
    const int v = luma[static_cast<std::size_t>(y) * stride + x];
    if (v > 170) {
      value |= 1 << bit;
    } else if (v > 80) {
      return -1;  // neither black nor white: not the grid
    }
  }
  return value;
}

}  // namespace zu::capture::synthetic
