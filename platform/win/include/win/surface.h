// A window's pixels belong to the layer. The UI kit that painted a top-level
// window hands its canvas over here, and a display backend shows the window
// from here, whichever module's copy of the kit made it.
#pragma once

#include <functional>

#include "win/api.h"
#include "win/types.h"

ZU_WIN_API_BEGIN

namespace zu::win {

// 32-bit pixels with premultiplied alpha in the high byte (0xAARRGGBB in
// native order), rows top first, `stride` bytes apart.
struct WindowPixels {
  const void* data = nullptr;
  int width = 0;
  int height = 0;
  int stride = 0;
  // The alpha byte is unused and the image is opaque.
  bool opaque = false;
};

// Takes a copy of the pixels a window's paint code drew and tells the presenter
// (IPresenter::OnFramePresented). Only `dirty` (client coordinates) is copied
// when given and the size is unchanged; otherwise the whole image. False for a
// window that is not one of this process's or pixels that are no image.
bool SetWindowSurface(HWND hwnd, const WindowPixels& pixels, const RECT* dirty = nullptr);

// Calls `read` with the window's pixels (never opaque-flagged: alpha is set),
// under the surface's lock; `read` must not call into the window. False when
// the window has no pixels yet.
bool ReadWindowSurface(HWND hwnd, const std::function<void(const WindowPixels&)>& read);

}  // namespace zu::win

ZU_WIN_API_END
