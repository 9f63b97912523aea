/*
 * Scales one decoded frame to at most 240 pixels wide in tightly packed BGRA rows, keeping one
 * scaler context between calls.
 */
#include "frame_thumb.h"

#include <algorithm>

extern "C" {
#include <libavutil/frame.h>
#include <libswscale/swscale.h>
}

namespace zu::padsim {

std::shared_ptr<const CameraThumb> ThumbOf(const AVFrame& frame, SwsContext*& scaler, int64_t number) {
  const int w = frame.width, h = frame.height;
  if (w <= 0 || h <= 0) return nullptr;
  auto thumb = std::make_shared<CameraThumb>();
  thumb->width = std::min(w, kThumbWidth);
  // The division rounds down, so 1920x1080 becomes 240x135, and the max saves a flat 1000x2 strip
  // from ending with no row.
  thumb->height = std::max(1, h * thumb->width / w);
  thumb->number = number;
  thumb->argb.resize(static_cast<size_t>(thumb->width) * thumb->height * 4);
  // The cached call may free the old context, so the caller's pointer takes the result.
  scaler = sws_getCachedContext(scaler, w, h, static_cast<AVPixelFormat>(frame.format), thumb->width, thumb->height,
                                AV_PIX_FMT_BGRA, SWS_BILINEAR, nullptr, nullptr, nullptr);
  if (!scaler) return nullptr;
  uint8_t* planes[4] = {thumb->argb.data(), nullptr, nullptr, nullptr};
  int strides[4] = {thumb->width * 4, 0, 0, 0};
  sws_scale(scaler, frame.data, frame.linesize, 0, h, planes, strides);
  return thumb;
}

}  // namespace zu::padsim
