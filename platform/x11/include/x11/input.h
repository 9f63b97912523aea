// Turns X pointer and key events of one window into the window messages the
// layer's code handles: client coordinates, MK_ state bits, double clicks the
// way the platform detects them, virtual keys with the key-message lParam bits.
#pragma once

#include <X11/Xlib.h>

#include <bitset>
#include <string>

#include "win/api.h"
#include "x11/types.h"

ZU_WIN_API_BEGIN

namespace zu::x11 {

class InputTranslator {
 public:
  InputTranslator(WindowKey key, Sink& sink) : key_(key), sink_(sink) {}

  void set_double_clicks(bool on) { doubleClicks_ = on; }
  // Pointer events; `x`/`y` are client coordinates.
  void Button(const XButtonEvent& e);
  void Motion(int x, int y, unsigned state);
  void Enter(const XCrossingEvent& e);
  void Leave(const XCrossingEvent& e);
  // A key press or release: `unshifted` is its level-0 keysym, `shifted` the one its modifiers and
  // locks chose, `text` what the input method produced for it.
  void Key(const XKeyEvent& e, KeySym unshifted, KeySym shifted, const std::u32string& text);
  // Text committed without a key event of its own (input-method commit).
  void Text(const std::u32string& text, bool alt);

  // Whether the last left press was the second of a double click.
  bool last_was_double() const { return lastWasDouble_; }

  static WPARAM MouseKeys(unsigned state);
  static constexpr int kDoubleClickMs = 500;
  static constexpr int kDoubleClickSlop = 2;  // pixels either way

 private:
  void Post(UINT msg, WPARAM wp, LPARAM lp) { sink_.Post(key_, msg, wp, lp); }

  WindowKey key_;
  Sink& sink_;
  bool doubleClicks_ = true;
  bool lastWasDouble_ = false;
  unsigned lastButton_ = 0;
  Time lastPressTime_ = 0;
  int lastX_ = 0;
  int lastY_ = 0;
  std::bitset<256> down_;
};

}  // namespace zu::x11

ZU_WIN_API_END
