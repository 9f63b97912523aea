// Shared types of the X11 display backend. The backend knows windows by the
// layer's window handle value and reports input back as window messages.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "win/api.h"
#include "win/types.h"

ZU_WIN_API_BEGIN

namespace zu::x11 {

// The HWND value of the layer's window an X window shows.
using WindowKey = std::uint64_t;

struct Rect {
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;

  bool Empty() const { return width <= 0 || height <= 0; }
  int Right() const { return x + width; }
  int Bottom() const { return y + height; }
  Rect Intersect(const Rect& o) const;
  Rect Union(const Rect& o) const;  // bounding box; an empty side is ignored
  bool operator==(const Rect&) const = default;
};

enum class ShowState { Normal, Minimized, Maximized };

// Where translated input and window-manager events go. Implemented over the
// layer's PostMessageW/SendMessageW by the presenter bridge, by a recorder in tests.
// Every call comes from the connection's event thread.
class Sink {
 public:
  virtual ~Sink() = default;
  virtual void Post(WindowKey window, UINT msg, WPARAM wParam, LPARAM lParam) = 0;
  // Answers WM_NCHITTEST for a button press at a screen point.
  virtual LRESULT HitTest(WindowKey, int /*screenX*/, int /*screenY*/) { return HTCLIENT; }
  // The window manager or the user moved or sized the window.
  virtual void Moved(WindowKey, const Rect& /*screenRect*/) {}
  virtual void StateChanged(WindowKey, ShowState) {}
  virtual void Activated(WindowKey, bool /*active*/) {}
  // Where the pointer is on the screen, with every pointer event.
  virtual void PointerAt(int /*rootX*/, int /*rootY*/) {}
  // Input-method text, told before the WM_IME_COMPOSITION that announces it.
  virtual void Composing(WindowKey, const std::u32string& /*text*/, int /*cursor*/) {}
  virtual void Committed(WindowKey, const std::u32string& /*text*/) {}
  // A drag of files over the window at a screen point: whether a drop there would be taken.
  virtual bool AcceptsDrop(WindowKey, int /*screenX*/, int /*screenY*/) { return false; }
  // Files dropped at a screen point (absolute local paths, UTF-8): whether the window took them.
  virtual bool Dropped(WindowKey, const std::vector<std::string>& /*paths*/, int /*screenX*/, int /*screenY*/) {
    return false;
  }
};

}  // namespace zu::x11

ZU_WIN_API_END
