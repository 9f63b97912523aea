// What a simulated pad received of the client's camera and microphone.
#pragma once

#include <cstdint>
#include <vector>

namespace zu::padsim {

// The newest decoded camera picture, I420 (Y, U, V planes without padding).
struct CameraPicture {
  int width = 0;
  int height = 0;
  int64_t number = 0;  // pictures decoded before it, plus one
  std::vector<uint8_t> i420;
};

struct MediaInInfo {
  int64_t videoPackets = 0;
  int64_t pictures = 0;  // decoded camera pictures
  int64_t badVideoPackets = 0;
  int64_t aacFrames = 0;  // well-formed ADTS frames
  int64_t badAudioFrames = 0;
  int sampleRate = 0;  // of the last AAC frame
  int channels = 0;
};

}  // namespace zu::padsim
