// Zero-latency video encoders for the pad screen: one picture in, one access unit out.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

namespace zu::padsim {

inline constexpr int kCodecH264 = 2;
inline constexpr int kCodecH265 = 10;

struct EncoderSettings {
  int codec = kCodecH264;
  int width = 720;  // even
  int height = 1280;
  int fps = 20;
  int kbps = 4096;
};

struct AccessUnit {
  std::vector<uint8_t> data;  // Annex B, parameter sets before every key frame
  bool keyFrame = false;
};

class VideoEncoder {
 public:
  virtual ~VideoEncoder() = default;
  // `bgra` holds width x height pixels of 32 bits (cairo's and libyuv's ARGB byte order).
  virtual bool Encode(const uint8_t* bgra, int stride, bool forceKeyFrame, AccessUnit& out) = 0;
  const EncoderSettings& Settings() const { return settings_; }

 protected:
  explicit VideoEncoder(const EncoderSettings& settings) : settings_(settings) {}
  EncoderSettings settings_;
};

bool CanEncode(int codec);
// nullptr when the codec is not available or the settings are refused.
std::unique_ptr<VideoEncoder> MakeEncoder(const EncoderSettings& settings);

}  // namespace zu::padsim
