// The encoder each codec is made with; the x265 one exists only where the build found the library.
#pragma once

#include <memory>

#include "encoder.h"

namespace zu::padsim {

std::unique_ptr<VideoEncoder> MakeX264Encoder(const EncoderSettings& settings);
std::unique_ptr<VideoEncoder> MakeX265Encoder(const EncoderSettings& settings);  // nullptr without x265

}  // namespace zu::padsim
