/*
 * Translates X pointer and keyboard events into the window messages of the Windows API and posts
 * them for one window. Each method handles one kind of event and ends in Post, or drops the event
 * when it has no counterpart. Double clicks and key repeats need memory, so the translator keeps
 * the last press and a table of held keys; events must therefore arrive in order and releases must
 * not be left out.
 */
#include "x11/input.h"

#include <X11/keysym.h>

#include <cstdlib>

#include "x11/keymap.h"

namespace zu::x11 {
namespace {

// The cast to short keeps negative coordinates, which occur when a captured pointer leaves the
// window: -5 is stored as 0xFFFB and reads back as -5.
LPARAM Point(int x, int y) { return MAKELPARAM(static_cast<short>(x), static_cast<short>(y)); }

// Left, middle, right; wheel up/down; tilt left/right.
unsigned ButtonMask(unsigned button) {
  switch (button) {
    case Button1: return MK_LBUTTON;
    case Button2: return MK_MBUTTON;
    case Button3: return MK_RBUTTON;
    // Zero tells Button() to ignore the event.
    default: return 0;
  }
}

}  // namespace

WPARAM InputTranslator::MouseKeys(unsigned state) {
  WPARAM keys = 0;
  if (state & Button1Mask) keys |= MK_LBUTTON;
  if (state & Button2Mask) keys |= MK_MBUTTON;
  if (state & Button3Mask) keys |= MK_RBUTTON;
  if (state & ShiftMask) keys |= MK_SHIFT;
  if (state & ControlMask) keys |= MK_CONTROL;
  return keys;
}

void InputTranslator::Button(const XButtonEvent& e) {
  const bool press = e.type == ButtonPress;
  if (e.button >= 4 && e.button <= 7) {
    // X reports each wheel notch as a press and a release; posting for both would scroll twice.
    if (!press) return;
    // Buttons 4 (up) and 7 (right) count as positive, 5 (down) and 6 (left) as negative.
    const short delta = (e.button == 4 || e.button == 7) ? WHEEL_DELTA : -WHEEL_DELTA;
    const UINT msg = e.button <= 5 ? WM_MOUSEWHEEL : WM_MOUSEHWHEEL;
    // Wheel messages carry screen coordinates, unlike the other button messages here.
    Post(msg, MAKEWPARAM(MouseKeys(e.state), static_cast<WORD>(delta)), Point(e.x_root, e.y_root));
    return;
  }
  const unsigned mask = ButtonMask(e.button);
  if (mask == 0) return;
  // The event's state is from before it; the message carries the state after it.
  WPARAM keys = MouseKeys(e.state);
  // A left press with state 0 yields MK_LBUTTON, and its release, with Button1Mask in the state,
  // yields 0.
  keys = press ? (keys | mask) : (keys & ~static_cast<WPARAM>(mask));
  // For each of the three buttons the down, up and double-click messages are consecutive numbers,
  // which is what base + 1 and base + 2 rely on.
  const UINT base = e.button == Button1 ? WM_LBUTTONDOWN : e.button == Button3 ? WM_RBUTTONDOWN : WM_MBUTTONDOWN;
  if (!press) {
    Post(base + 1, keys, Point(e.x, e.y));
    return;
  }
  bool isDouble = false;
  // Measured from press to press. The previous press must be of the same button, near in time and
  // place, and not itself a double click.
  if (doubleClicks_ && e.button == lastButton_ && !lastWasDouble_ && e.time - lastPressTime_ <= kDoubleClickMs &&
      std::abs(e.x - lastX_) <= kDoubleClickSlop && std::abs(e.y - lastY_) <= kDoubleClickSlop) {
    isDouble = true;
  }
  // Updated after the comparison, and for each press, so a press of another button also breaks a
  // pair.
  lastButton_ = e.button;
  lastPressTime_ = e.time;
  lastX_ = e.x;
  lastY_ = e.y;
  lastWasDouble_ = isDouble;
  // A third click starts over: down, up, double, up, down, up...
  Post(isDouble ? base + 2 : base, keys, Point(e.x, e.y));
}

void InputTranslator::Motion(int x, int y, unsigned state) { Post(WM_MOUSEMOVE, MouseKeys(state), Point(x, y)); }

void InputTranslator::Enter(const XCrossingEvent& e) {
  // Crossings caused by a grab starting or ending are skipped, as the pointer has not moved then.
  if (e.mode != NotifyNormal) return;
  Post(WM_MOUSEMOVE, MouseKeys(e.state), Point(e.x, e.y));
}

void InputTranslator::Leave(const XCrossingEvent& e) {
  // Grabs and moves into a child are not the pointer leaving the window.
  if (e.mode != NotifyNormal || e.detail == NotifyInferior) return;
  Post(WM_MOUSELEAVE, 0, 0);
}

void InputTranslator::Key(const XKeyEvent& e, KeySym unshifted, KeySym shifted, const std::u32string& text) {
  const bool press = e.type == KeyPress;
  const UINT vk = VirtualKeyOfKey(unshifted, shifted);
  const unsigned code = e.keycode & 0xff;
  // A press of a key already marked as held is a repeat; the release clears the mark.
  const bool repeat = press && down_[code];
  down_[code] = press;
  // X gives the state before the event, so the press of Alt itself lacks Mod1Mask and is
  // recognised by its key.
  const bool alt = (e.state & Mod1Mask) != 0 || (press && vk == VK_MENU);
  const bool ctrl = (e.state & ControlMask) != 0;
  // Alt combinations and F10 are system keys; Ctrl+Alt (AltGr) is not.
  const bool sys = (alt && !ctrl) || vk == VK_F10;
  // A key without a virtual key posts no key message, but its text is still sent below.
  if (vk != 0) {
    // Bit 0 is the repeat count of 1, and bits 16 to 23 hold the scan code, which is the X key
    // code less 8. Key code 38 gives 30, so a first press is 0x001E0001 and its release
    // 0xC01E0001.
    DWORD bits = 1u | ((code >= 8 ? code - 8 : 0) & 0xffu) << 16;
    if (alt) bits |= 1u << 29;
    if (repeat || !press) bits |= 1u << 30;
    if (!press) bits |= 1u << 31;
    const UINT msg = sys ? (press ? WM_SYSKEYDOWN : WM_SYSKEYUP) : (press ? WM_KEYDOWN : WM_KEYUP);
    Post(msg, vk, static_cast<LPARAM>(bits));
  }
  // The platform gives no character for Delete (X gives 0x7f).
  if (press && vk != VK_DELETE) Text(text, sys);
}

void InputTranslator::Text(const std::u32string& text, bool alt) {
  // One message per code point; characters above 0xFFFF are not split into surrogate pairs.
  for (char32_t c : text) {
    if (c == 0) continue;
    Post(alt ? WM_SYSCHAR : WM_CHAR, static_cast<WPARAM>(c), 1);
  }
}

}  // namespace zu::x11
