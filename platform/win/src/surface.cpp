/*
 * Keeps a copy of each window's latest pixels so that they can be read back later.
 * SetWindowSurface checks the incoming frame, finds or creates the window's surface, copies the
 * changed part and then tells the presenter. ReadWindowSurface lends the stored pixels to a
 * callback. The window table's lock is held only to find the surface, and the surface's own lock
 * covers the pixels, so the two are never held together here.
 */
#include "win/surface.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <mutex>
#include <vector>

#include "internal.h"
#include "win/presenter.h"

namespace zu::win::detail {

// Size and pixels change together under m, so pixels always holds width * height entries.
struct WindowSurface {
  std::mutex m;
  int width = 0;
  int height = 0;
  std::vector<std::uint32_t> pixels;  // rows of `width`, no padding
};

}  // namespace zu::win::detail

namespace zu::win {
namespace {

using detail::WindowSurface;

constexpr int kMaxSide = 1 << 15;

// The stride is in bytes and may include padding, but a negative one is refused. The side limit
// keeps width * 4 far inside int.
bool Valid(const WindowPixels& p) {
  return p.data != nullptr && p.width > 0 && p.height > 0 && p.width <= kMaxSide && p.height <= kMaxSide &&
         p.stride >= p.width * 4;
}

// The shared pointer keeps the surface usable after the window has left the table.
std::shared_ptr<WindowSurface> SurfaceOf(HWND hwnd, bool make) {
  std::lock_guard<std::mutex> lock(detail::GState().m);
  auto w = detail::FindLocked(hwnd);
  if (!w) return nullptr;
  if (!w->surface && make) w->surface = std::make_shared<WindowSurface>();
  return w->surface;
}

// Copies `r` of `from` into the surface (same size), making opaque pixels' alpha full.
void CopyRect(WindowSurface& to, const WindowPixels& from, const RECT& r) {
  const auto* src = static_cast<const unsigned char*>(from.data);
  const std::size_t count = static_cast<std::size_t>(r.right - r.left);
  for (LONG y = r.top; y < r.bottom; ++y) {
    // Rows are packed in the target but follow the stride in the source, so the two offsets are
    // computed separately.
    std::uint32_t* out = to.pixels.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(to.width) + r.left;
    const unsigned char* in =
        src + static_cast<std::ptrdiff_t>(y) * from.stride + static_cast<std::ptrdiff_t>(r.left) * 4;
    std::memcpy(out, in, count * 4);
    // Setting the top byte turns 0x00112233 into 0xff112233.
    if (from.opaque)
      for (std::size_t x = 0; x < count; ++x) out[x] |= 0xff000000u;
  }
}

}  // namespace

bool SetWindowSurface(HWND hwnd, const WindowPixels& pixels, const RECT* dirty) {
  if (!Valid(pixels)) return false;
  auto surface = SurfaceOf(hwnd, true);
  if (!surface) return false;
  const RECT full{0, 0, pixels.width, pixels.height};
  RECT changed = full;
  {
    std::lock_guard<std::mutex> lock(surface->m);
    // After a size change the old pixels no longer fit, so the dirty rectangle is ignored and the
    // whole frame is copied.
    if (surface->width != pixels.width || surface->height != pixels.height) {
      surface->width = pixels.width;
      surface->height = pixels.height;
      surface->pixels.assign(static_cast<std::size_t>(pixels.width) * static_cast<std::size_t>(pixels.height), 0);
    } else if (dirty != nullptr) {
      // Clipping keeps the copy inside both buffers. On a 100x100 frame, {-5, 10, 50, 200} becomes
      // {0, 10, 50, 100}.
      changed = RECT{std::max(dirty->left, full.left), std::max(dirty->top, full.top),
                     std::min(dirty->right, full.right), std::min(dirty->bottom, full.bottom)};
      if (changed.right <= changed.left || changed.bottom <= changed.top) return true;
    }
    CopyRect(*surface, pixels, changed);
  }
  // Called after the surface lock is released, so a presenter may read the surface from here.
  if (IPresenter* p = GetPresenter()) p->OnFramePresented(hwnd, changed);
  return true;
}

// The pointer is valid only during the callback, which runs under the surface lock and must not
// set or read the same window's surface.
bool ReadWindowSurface(HWND hwnd, const std::function<void(const WindowPixels&)>& read) {
  auto surface = SurfaceOf(hwnd, false);
  if (!surface || !read) return false;
  std::lock_guard<std::mutex> lock(surface->m);
  if (surface->pixels.empty()) return false;
  read(WindowPixels{surface->pixels.data(), surface->width, surface->height, surface->width * 4, false});
  return true;
}

}  // namespace zu::win
