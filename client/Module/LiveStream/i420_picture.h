// The camera picture's steps before encoding: RGB24 to I420, the centred crop,
// the fit to the pad's size and the quarter turns.
#pragma once

#include <cstdint>
#include <vector>

namespace live {

// Y plane, then U, then V; rows top row first without padding.
struct I420Picture {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> bytes;

  static I420Picture Make(int width, int height);
  std::uint8_t* Y() { return bytes.data(); }
  std::uint8_t* U() { return bytes.data() + static_cast<std::size_t>(width) * height; }
  std::uint8_t* V() { return U() + static_cast<std::size_t>(width / 2) * (height / 2); }
  const std::uint8_t* Y() const { return bytes.data(); }
  const std::uint8_t* U() const { return bytes.data() + static_cast<std::size_t>(width) * height; }
  const std::uint8_t* V() const { return U() + static_cast<std::size_t>(width / 2) * (height / 2); }
};

inline std::size_t I420Size(int width, int height) {
  return static_cast<std::size_t>(width) * height + static_cast<std::size_t>(width / 2) * (height / 2) * 2;
}

// bgr: rows bottom row first, blue first in each pixel, as the capture delivers them.
// size: the output's length in bytes on entry, the bytes written on return.
bool Rgb24ToI420(const std::uint8_t* bgr, int width, int height, std::uint8_t* out, int* size);

void CropI420Center(std::uint8_t* dst, const std::uint8_t* src, int left, int top, int cropWidth, int cropHeight,
                    int srcWidth, int srcHeight);

// The picture fitted to tw x th: centre-cropped when larger both ways, else scaled up
// by the smallest whole factor that covers the target, then cropped. Empty on bad sizes.
I420Picture FitI420(const I420Picture& src, int tw, int th);

void RotateI420Clockwise(std::uint8_t* dst, const std::uint8_t* src, int width, int height);
void RotateI420CounterClockwise(std::uint8_t* dst, const std::uint8_t* src, int width, int height);

}  // namespace live
