// What the pad plays on its screen, a pulled stream's first picture or a file's pictures: in the lower left
// corner, a third of the width.
#include "screen.h"

namespace zu::padsim {

void Screen::DrawStream(const CameraThumb& picture, const std::string& label, double unit) {
  if (picture.width <= 0 || picture.height <= 0) return;
  const double boxWidth = width_ / 3.0;
  const double boxHeight = picture.height * boxWidth / picture.width;
  const double x = unit, y = height_ - boxHeight - unit * 4;
  DrawPicture(picture, x, y, boxWidth);
  DrawText(label, x, y + boxHeight, unit, 0xECEFF1, boxWidth);
}

}  // namespace zu::padsim
