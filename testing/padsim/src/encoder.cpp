/*
 * Picks the maker for a codec number, after refusing sizes that are odd or under 16 and rates
 * under 1.
 */
#include "encoder.h"

#include "encoder_makers.h"

namespace zu::padsim {

bool CanEncode(int codec) {
  if (codec == kCodecH264) return true;
  if (codec == kCodecH265) {
    // The build may lack x265, so one small trial encoder is opened on the first call and the
    // answer kept.
    static const bool available = MakeX265Encoder({kCodecH265, 64, 64, 5, 64}) != nullptr;
    return available;
  }
  return false;
}

std::unique_ptr<VideoEncoder> MakeEncoder(const EncoderSettings& settings) {
  if (settings.width < 16 || settings.height < 16 || settings.width % 2 || settings.height % 2 || settings.fps < 1 ||
      settings.kbps < 1)
    return nullptr;
  if (settings.codec == kCodecH264) return MakeX264Encoder(settings);
  if (settings.codec == kCodecH265) return MakeX265Encoder(settings);
  return nullptr;
}

}  // namespace zu::padsim
