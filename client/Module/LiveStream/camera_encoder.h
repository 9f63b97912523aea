// A camera picture on its way to a pad: RGB24 to I420, fitted to the pad's size with
// width and height exchanged, turned back a quarter, H.264-encoded, tagged and handed on.
#pragma once

#include <cstdint>

#include "Module/LiveStream/x264_encoder.h"

namespace live {

// The camera request type that turns the picture clockwise; every other turns it counter-clockwise.
inline constexpr int kClockwiseCameraType = 199;

struct CameraTarget {
  int inputType = 0;
  int width = 0;
  int height = 0;
};

// The fitted and turned picture for the target (empty on bad sizes).
I420Picture TurnForPad(const std::uint8_t* bgr, int width, int height, const CameraTarget& target);

class CameraEncoder {
 public:
  explicit CameraEncoder(H264Settings settings = {}) : settings_(settings) {}

  // One picture. False when the encoder cannot be opened or gave no output; an encode
  // error drops the picture and returns true. A new target size reopens the encoder.
  bool Encode(const std::uint8_t* bgr, int width, int height, const CameraTarget& target, const VideoSink& sink);
  void Close() { encoder_.Close(); }

 private:
  H264Settings settings_;
  X264Encoder encoder_;
};

}  // namespace live
