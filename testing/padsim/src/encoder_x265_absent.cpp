/*
 * Refuses every x265 request, so CanEncode answers false for H.265.
 */
#include "encoder_makers.h"

namespace zu::padsim {

std::unique_ptr<VideoEncoder> MakeX265Encoder(const EncoderSettings&) { return nullptr; }

}  // namespace zu::padsim
