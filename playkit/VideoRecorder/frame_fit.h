// Turns the render target's 32-bit frames (B, G, R, A in memory) into I420
// pictures of the recording's fixed size. A frame of another size (the pad
// turned) is scaled to fit whole and centred on black.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace recorder {

struct I420Picture {
  int width = 0;                    // even
  int height = 0;                   // even
  std::vector<std::uint8_t> bytes;  // Y plane, then U, then V, tightly packed
  std::uint8_t* Y() { return bytes.data(); }
  std::uint8_t* U() { return bytes.data() + static_cast<std::size_t>(width) * height; }
  std::uint8_t* V() { return U() + static_cast<std::size_t>(width / 2) * (height / 2); }
};

// The frame parameters a frame source may hand over; false for what no
// encoder could take (no pixels, a stride shorter than a row, sizes beyond
// 8192 or below 2).
bool IsUsableFrame(const std::uint8_t* bgra, int width, int height, int stride);

// The recording size for a first frame: its size rounded down to even.
void RecordingSize(int width, int height, int& outWidth, int& outHeight);

class FrameFitter {
 public:
  // Fills picture (already sized) from a usable frame.
  void Fit(const std::uint8_t* bgra, int width, int height, int stride, I420Picture& picture);

 private:
  std::vector<std::uint8_t> scaled_;  // the frame scaled to the fitted size
};

}  // namespace recorder
