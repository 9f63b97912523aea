// What the capture devices deliver.
#pragma once

#include <cstdint>
#include <vector>

namespace zu::capture {

// One camera picture: RGB24 with blue first in each pixel, rows bottom row first, no padding.
struct CameraFrame {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> bgr;
  std::uint64_t tickMs = 0;  // the layer's clock at arrival
};

// Microphone sound: 16-bit signed little-endian PCM, channels interleaved.
struct SoundFormat {
  int sampleRate = 8000;
  int channels = 2;
};

struct FrameSize {
  int width = 0;
  int height = 0;
  friend bool operator==(const FrameSize&, const FrameSize&) = default;
};

enum class ReadResult {
  kOk,
  kTimedOut,  // nothing arrived within the wait; the device may deliver later
  kGone,      // the device was unplugged or failed; close it
};

}  // namespace zu::capture
