// The client's camera on the pad's screen: its newest picture in the lower right corner, with its number.
#include <cstdio>

#include "screen.h"

namespace zu::padsim {

// Wraps the picture's own bytes without a copy, so the temporary surface must go before the
// picture does. Rows are taken as tightly packed at four bytes a pixel, and the width must not be
// zero, which the callers check.
void Screen::DrawPicture(const CameraThumb& picture, double x, double y, double width) {
  cairo_surface_t* surface = cairo_image_surface_create_for_data(
      const_cast<uint8_t*>(picture.argb.data()), CAIRO_FORMAT_RGB24, picture.width, picture.height, picture.width * 4);
  const double scale = width / picture.width;
  cairo_save(cr_);
  cairo_translate(cr_, x, y);
  cairo_scale(cr_, scale, scale);
  cairo_set_source_surface(cr_, surface, 0, 0);
  cairo_paint(cr_);
  cairo_restore(cr_);
  cairo_surface_destroy(surface);
}

void Screen::DrawCamera(const CameraThumb& camera, double unit) {
  if (camera.width <= 0 || camera.height <= 0) return;
  const double boxWidth = width_ / 3.0;
  const double boxHeight = camera.height * boxWidth / camera.width;
  // On a 720 by 1280 screen with unit 30, a 320 by 240 picture gets a 240 by 180 box at 450, 980.
  const double x = width_ - boxWidth - unit, y = height_ - boxHeight - unit * 4;
  DrawPicture(camera, x, y, boxWidth);
  char label[48];
  std::snprintf(label, sizeof label, "Camera %lld", static_cast<long long>(camera.number));
  DrawText(label, x, y + boxHeight, unit, 0xECEFF1, boxWidth);
}

}  // namespace zu::padsim
