// A pulled stream's first picture on the pad's screen: in the lower left corner, a third of the width.
#include "screen.h"

namespace zu::padsim {

void Screen::DrawStream(const CameraThumb& picture, double unit) {
  if (picture.width <= 0 || picture.height <= 0) return;
  const double boxWidth = width_ / 3.0;
  const double boxHeight = picture.height * boxWidth / picture.width;
  const double x = unit, y = height_ - boxHeight - unit * 4;
  DrawPicture(picture, x, y, boxWidth);
  DrawText("Stream", x, y + boxHeight, unit, 0xECEFF1, boxWidth);
}

}  // namespace zu::padsim
