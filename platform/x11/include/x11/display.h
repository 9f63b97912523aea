// Shows the layer's top-level windows on an X display: registers a presenter
// with platform/win that mirrors every visible top-level window as an X window
// and turns X input into the layer's window messages.
#pragma once

#include <cairo.h>

#include <functional>

#include "win/types.h"

namespace zu::x11 {

class Backend;

// The image surface a window's paint code last drew into (the UI kit's canvas).
using FrameSource = std::function<cairo_surface_t*(HWND)>;

// Opens `display` ($DISPLAY when nullptr) and starts presenting. Returns false,
// changing nothing, when there is no display: windows stay off-screen.
bool StartDisplay(FrameSource frames = nullptr, const char* display = nullptr);
// Can be set or replaced after StartDisplay (the UI kit may come up later).
void SetFrameSource(FrameSource frames);
// Stops presenting and closes the display; the layer's windows stay.
void StopDisplay();
// The running backend (clipboard, monitors, DPI, hot keys); nullptr when headless.
Backend* DisplayBackend();

}  // namespace zu::x11
