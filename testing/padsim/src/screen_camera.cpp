// The client's camera on the pad's screen: its newest picture in the lower right corner, with its number.
#include <cstdio>

#include "screen.h"

namespace zu::padsim {

void Screen::DrawCamera(const CameraThumb& camera, double unit) {
  if (camera.width <= 0 || camera.height <= 0) return;
  cairo_surface_t* picture = cairo_image_surface_create_for_data(
      const_cast<uint8_t*>(camera.argb.data()), CAIRO_FORMAT_RGB24, camera.width, camera.height, camera.width * 4);
  const double boxWidth = width_ / 3.0;
  const double scale = boxWidth / camera.width;
  const double boxHeight = camera.height * scale;
  const double x = width_ - boxWidth - unit, y = height_ - boxHeight - unit * 4;
  cairo_save(cr_);
  cairo_translate(cr_, x, y);
  cairo_scale(cr_, scale, scale);
  cairo_set_source_surface(cr_, picture, 0, 0);
  cairo_paint(cr_);
  cairo_restore(cr_);
  cairo_surface_destroy(picture);
  char label[48];
  std::snprintf(label, sizeof label, "Camera %lld", static_cast<long long>(camera.number));
  DrawText(label, x, y + boxHeight, unit, 0xECEFF1, boxWidth);
}

}  // namespace zu::padsim
