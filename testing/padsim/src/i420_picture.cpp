/*
 * Holds the Y, U and V planes one after another in a single buffer and fills them from 32-bit
 * pixels through libyuv.
 */
#include "i420_picture.h"

#include <libyuv/convert.h>

namespace zu::padsim {

I420Picture::I420Picture(int width, int height) : width_(width), height_(height) {
  // Rounding up covers an odd last column or row: 5x3 needs 15 + 2 * (3 * 2) = 27 bytes.
  const int chromaWidth = (width + 1) / 2, chromaHeight = (height + 1) / 2;
  buffer_.resize(static_cast<size_t>(width) * height + 2 * static_cast<size_t>(chromaWidth) * chromaHeight);
  planes_[0] = buffer_.data();
  planes_[1] = planes_[0] + static_cast<size_t>(width) * height;
  planes_[2] = planes_[1] + static_cast<size_t>(chromaWidth) * chromaHeight;
  strides_[0] = width;
  strides_[1] = strides_[2] = chromaWidth;
}

void I420Picture::FromBgra(const uint8_t* bgra, int stride) {
  libyuv::ARGBToI420(bgra, stride, planes_[0], strides_[0], planes_[1], strides_[1], planes_[2], strides_[2], width_,
                     height_);
}

}  // namespace zu::padsim
