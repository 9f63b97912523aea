/*
 * Shows the latest camera picture stretched over the control. SetFrame converts a frame on the
 * capture thread, swaps it in and posts a repaint; DoPaint later draws it on the UI thread. The
 * surface and its size change together under lock_, so a painter sees either the old picture or
 * the new one. Posted repaints reach the control through a weak pointer and do nothing once it is
 * gone.
 */
#include "Module/LiveStream/ui/video_control_ui.h"

#include <cairo.h>

#include <cstring>

#include "Util/message_window.h"

using namespace DuiLib;

VideoControlUI::VideoControlUI() : alive_(std::make_shared<VideoControlUI*>(this)) {}

VideoControlUI::~VideoControlUI() {
  // Goes first, so that a repaint still queued finds no control to call.
  alive_.reset();
  std::lock_guard lock(lock_);
  if (picture_) cairo_surface_destroy(picture_);
  picture_ = nullptr;
}

void VideoControlUI::SetFrame(const zu::capture::CameraFrame& frame) {
  const int w = frame.width, h = frame.height;
  // A frame too small for its stated size is dropped and the old picture stays; 640 by 480 needs
  // 921600 bytes. The cast comes first so that the product is not computed in int.
  if (frame.bgr.empty() || w < 1 || h < 1 || frame.bgr.size() < static_cast<std::size_t>(w) * h * 3) return;
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, w, h);
  if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
    // Cairo reports failure with an error surface rather than null, and that one is released like
    // any other.
    cairo_surface_destroy(surface);
    return;
  }
  unsigned char* out = cairo_image_surface_get_data(surface);
  const int stride = cairo_image_surface_get_stride(surface);
  // The camera's rows come bottom row first.
  for (int y = 0; y < h; ++y) {
    const std::uint8_t* src = frame.bgr.data() + static_cast<std::size_t>(h - 1 - y) * w * 3;
    auto* dst = reinterpret_cast<std::uint32_t*>(out + static_cast<std::size_t>(y) * stride);
    // Blue comes first in the source, so the bytes 10, 20, 30 (hex) become 0x00302010; the format
    // leaves the top byte unused.
    for (int x = 0; x < w; ++x, src += 3)
      dst[x] = (std::uint32_t(src[2]) << 16) | (std::uint32_t(src[1]) << 8) | src[0];
  }
  // The pixels were written past cairo, which has to be told before it draws from them.
  cairo_surface_mark_dirty(surface);
  {
    // Only the swap is locked, so painting does not wait for the conversion. The old surface is
    // freed under the lock because DoPaint may be drawing from it.
    std::lock_guard lock(lock_);
    if (picture_) cairo_surface_destroy(picture_);
    picture_ = surface;
    width_ = w;
    height_ = h;
  }
  Repaint();
}

void VideoControlUI::Repaint() {
  CPaintManagerUI* manager = GetManager();
  HWND window = manager ? manager->GetPaintWindow() : nullptr;
  // Without a window the picture is still kept and appears at the next paint.
  if (!window) return;
  // Controls are the UI thread's: the capture thread only asks for the repaint.
  CMessageWindow::Instance()->PostTask(window, [alive = std::weak_ptr<VideoControlUI*>(alive_)] {
    if (const auto control = alive.lock()) (*control)->Invalidate();
  });
}

void VideoControlUI::Clear() {
  {
    std::lock_guard lock(lock_);
    if (picture_) cairo_surface_destroy(picture_);
    picture_ = nullptr;
    width_ = 0;
    height_ = 0;
  }
  // Invalidates directly instead of posting, so Clear belongs on the UI thread.
  Invalidate();
}

int VideoControlUI::PictureWidth() const {
  std::lock_guard lock(lock_);
  return width_;
}

int VideoControlUI::PictureHeight() const {
  std::lock_guard lock(lock_);
  return height_;
}

bool VideoControlUI::DoPaint(HDC hdc, const RECT& rcPaint, CControlUI* stopControl) {
  if (!CControlUI::DoPaint(hdc, rcPaint, stopControl)) return false;
  const RECT area = GetPos();
  const int aw = area.right - area.left, ah = area.bottom - area.top;
  // Held until the drawing is done, as SetFrame could otherwise free the surface in the middle of
  // it.
  std::lock_guard lock(lock_);
  if (!picture_ || aw < 1 || ah < 1) return true;
  cairo_t* cr = CCanvas::FromHDC(hdc)->GetCairo();
  // Paired with the restore below, so the clip and the scale do not carry over to controls painted
  // later.
  cairo_save(cr);
  cairo_rectangle(cr, area.left, area.top, aw, ah);
  cairo_clip(cr);
  cairo_translate(cr, area.left, area.top);
  // Each axis has its own factor, so the picture fills the area without keeping its proportions:
  // 640 by 480 in 320 by 180 is scaled by 0.5 and 0.375.
  cairo_scale(cr, double(aw) / width_, double(ah) / height_);
  cairo_set_source_surface(cr, picture_, 0, 0);
  // The smooth stretch, as a halftone stretch gives.
  cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_GOOD);
  // The edges keep the picture's own colours rather than fading into what lies around it.
  cairo_pattern_set_extend(cairo_get_source(cr), CAIRO_EXTEND_PAD);
  cairo_paint(cr);
  cairo_restore(cr);
  return true;
}
