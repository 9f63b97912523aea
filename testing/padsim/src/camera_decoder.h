// Decodes the camera packets a client sends into the pad (SPS, PPS, key and other pictures)
// and keeps the newest picture, also as pixels the pad's screen draws.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "padsim/media_in.h"

namespace zu::padsim {

// The newest camera picture as the screen draws it: cairo's 32-bit pixels.
struct CameraThumb {
  int width = 0;
  int height = 0;
  int64_t number = 0;
  std::vector<uint8_t> argb;  // stride width * 4
};

class CameraDecoder {
 public:
  CameraDecoder();
  ~CameraDecoder();
  CameraDecoder(const CameraDecoder&) = delete;
  CameraDecoder& operator=(const CameraDecoder&) = delete;

  // One packet; true when it gave a picture. Bytes come from the client: nothing is trusted.
  bool Feed(int type, const uint8_t* data, size_t size);
  const CameraPicture& Picture() const { return picture_; }
  std::shared_ptr<const CameraThumb> Thumb() const { return thumb_; }

 private:
  struct Codec;
  std::unique_ptr<Codec> c_;
  CameraPicture picture_;
  std::shared_ptr<const CameraThumb> thumb_;
};

// Reads one ADTS frame's header; false when it is not a whole, well-formed frame.
bool ReadAdtsFrame(const uint8_t* data, size_t size, int& sampleRate, int& channels);

}  // namespace zu::padsim
