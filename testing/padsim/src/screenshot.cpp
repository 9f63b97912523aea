/*
 * Renders a pad's screen once, with just its code and apps filled in, and returns it as PNG bytes,
 * or an empty string when encoding fails.
 */
#include "padsim/screenshot.h"

#include <cairo.h>

#include "screen.h"

namespace zu::padsim {
namespace {

// cairo hands over the PNG in pieces; closure is the string that gathers them.
cairo_status_t Append(void* closure, const unsigned char* data, unsigned int length) {
  static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
  return CAIRO_STATUS_SUCCESS;
}

}  // namespace

std::string ScreenshotPng(const std::string& padCode, int width, int height, const std::vector<AppTile>& apps) {
  Screen screen(width, height);
  ScreenState state;
  state.padCode = padCode;
  state.apps = apps;
  screen.Draw(state);
  // Borrows the pixels of screen, which must outlive this surface.
  cairo_surface_t* surface = cairo_image_surface_create_for_data(const_cast<unsigned char*>(screen.Pixels()),
                                                                 CAIRO_FORMAT_ARGB32, width, height, screen.Stride());
  std::string png;
  const bool ok = cairo_surface_write_to_png_stream(surface, Append, &png) == CAIRO_STATUS_SUCCESS;
  cairo_surface_destroy(surface);
  return ok ? png : std::string();
}

}  // namespace zu::padsim
