// A decoded video picture made into the small picture the pad's screen draws (cairo's 32-bit pixels, at
// most 240 pixels wide), for the streams and files a pad plays.
#pragma once

#include <cstdint>
#include <memory>

#include "camera_decoder.h"

struct AVFrame;
struct SwsContext;

namespace zu::padsim {

inline constexpr int kThumbWidth = 240;

// Null for a picture without size or a format the scaler cannot read. The scaler is kept for the next
// picture of the same kind; the caller frees it with sws_freeContext.
std::shared_ptr<const CameraThumb> ThumbOf(const AVFrame& frame, SwsContext*& scaler, int64_t number);

}  // namespace zu::padsim
