// Decoders for the tests: what the pad would see of the encoded pictures and sound.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "Module/LiveStream/i420_picture.h"

namespace live::testing {

class H264Decoder {
 public:
  H264Decoder();
  ~H264Decoder();
  // Feeds one packet; true with the picture when one came out.
  bool Decode(const std::uint8_t* data, int length, I420Picture& picture);

 private:
  struct Codec;
  std::unique_ptr<Codec> c_;
};

// Decodes ADTS frames into the left channel's samples; the rate and channels of the last frame.
class AacDecoder {
 public:
  AacDecoder();
  ~AacDecoder();
  bool Decode(const std::uint8_t* adts, int length);
  const std::vector<float>& Left() const { return left_; }
  int SampleRate() const { return rate_; }
  int Channels() const { return channels_; }

 private:
  struct Codec;
  std::unique_ptr<Codec> c_;
  std::vector<float> left_;
  int rate_ = 0;
  int channels_ = 0;
};

// The strongest frequency of the samples, in Hz (a sweep of single-bin transforms).
double DominantFrequency(const std::vector<float>& samples, int sampleRate, double lowHz, double highHz);

}  // namespace live::testing
