// zu-x11-screenshot [DISPLAY] OUT.png: saves the whole screen of an X display
// as a PNG (for the demo on a private server).
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <cairo.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>

// Returns 2 for wrong usage, 1 when the display, the screen or the output file fails, and 0 on
// success.
int main(int argc, char** argv) {
  if (argc < 2 || argc > 3) {
    std::fprintf(stderr, "usage: %s [DISPLAY] OUT.png\n", argv[0]);
    return 2;
  }
  // A null name makes XOpenDisplay take the DISPLAY environment variable.
  const char* name = argc == 3 ? argv[1] : nullptr;
  const char* out = argv[argc - 1];
  Display* d = XOpenDisplay(name);
  if (d == nullptr) {
    std::fprintf(stderr, "cannot open display %s\n", name != nullptr ? name : "(DISPLAY)");
    return 1;
  }
  const int screen = DefaultScreen(d);
  const int width = DisplayWidth(d, screen);
  const int height = DisplayHeight(d, screen);
  XImage* image = XGetImage(d, RootWindow(d, screen), 0, 0, static_cast<unsigned>(width), static_cast<unsigned>(height),
                            AllPlanes, ZPixmap);
  if (image == nullptr) {
    XCloseDisplay(d);
    std::fprintf(stderr, "cannot read the screen\n");
    return 1;
  }
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height);
  unsigned char* data = cairo_image_surface_get_data(surface);
  const int stride = cairo_image_surface_get_stride(surface);
  for (int y = 0; y < height; ++y) {
    // The stride counts bytes, so the row is found before the cast to 32-bit pixels.
    auto* row = reinterpret_cast<std::uint32_t*>(data + static_cast<std::ptrdiff_t>(y) * stride);
    // RGB24 keeps red, green and blue in the low 24 bits of a native word. Pixels are copied
    // without conversion, so the visual must use that same layout.
    for (int x = 0; x < width; ++x) row[x] = static_cast<std::uint32_t>(XGetPixel(image, x, y) & 0xffffff);
  }
  // The pixels were written without cairo's knowledge; it must hear of that before it reads them.
  cairo_surface_mark_dirty(surface);
  const bool ok = cairo_surface_write_to_png(surface, out) == CAIRO_STATUS_SUCCESS;
  cairo_surface_destroy(surface);
  XDestroyImage(image);
  XCloseDisplay(d);
  if (!ok) std::fprintf(stderr, "cannot write %s\n", out);
  return ok ? 0 : 1;
}
