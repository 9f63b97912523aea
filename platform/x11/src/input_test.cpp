/*
 * Feeds hand-made X events to the input translator and checks the messages a recording sink
 * receives, so no display is needed. Small builders fill just the event fields these tests depend
 * on. The tests cover the double-click rules, the button and wheel parameters, and the key
 * messages with their flag bits. Because the translator remembers earlier events, the order of the
 * calls in each test is part of what is tested.
 */
#include <gtest/gtest.h>

#include "x11/input.h"

#include <X11/keysym.h>

#include "xvfb_server.h"

namespace zu::x11 {
namespace {

using testing::RecordingSink;

// The screen point is the window point plus 100,200, so a test can tell which of the two a message
// used.
XButtonEvent Press(unsigned button, Time t, int x, int y, bool press = true, unsigned state = 0) {
  XButtonEvent e{};
  e.type = press ? ButtonPress : ButtonRelease;
  e.button = button;
  e.time = t;
  e.x = x;
  e.y = y;
  e.x_root = x + 100;
  e.y_root = y + 200;
  e.state = state;
  return e;
}

// Reduces the recorded messages to their numbers, for tests where just the order of kinds matters.
std::vector<UINT> Kinds(RecordingSink& sink) {
  std::vector<UINT> out;
  for (const auto& m : sink.Messages()) out.push_back(m.msg);
  return out;
}

TEST(Input, DoubleClicksFollowTimeDistanceAndButton) {
  struct Case {
    const char* what;
    // Milliseconds after the first press, which is at 1000.
    Time second;
    // Horizontal distance in pixels from the first press.
    int dx;
    unsigned secondButton;
    UINT expected;
  } cases[] = {
      {"quick second click", 300, 1, Button1, WM_LBUTTONDBLCLK},
      {"too slow", 700, 0, Button1, WM_LBUTTONDOWN},
      {"too far", 100, 5, Button1, WM_LBUTTONDOWN},
      {"other button", 100, 0, Button3, WM_RBUTTONDOWN},
  };
  for (const auto& c : cases) {
    // A fresh sink and translator for each case, since a remembered press would otherwise pair
    // with the next case's first one.
    RecordingSink sink;
    InputTranslator input(7, sink);
    input.Button(Press(Button1, 1000, 10, 10));
    input.Button(Press(Button1, 1050, 10, 10, false, Button1Mask));
    // Only this event varies. At 1300 and one pixel away it pairs with the press at 1000; at 1700,
    // or five pixels away, it starts anew.
    input.Button(Press(c.secondButton, 1000 + c.second, 10 + c.dx, 10));
    EXPECT_EQ(sink.Messages().back().msg, c.expected) << c.what;
  }
  RecordingSink sink;
  InputTranslator input(7, sink);
  // The presses are 100 ms apart in one place, so time and distance would allow each to pair; what
  // stops the third is that the second was already a double click.
  for (Time t : {1000, 1100, 1200}) {
    input.Button(Press(Button1, t, 10, 10));
    input.Button(Press(Button1, t + 10, 10, 10, false, Button1Mask));
  }
  // A third quick click starts a new pair; a window without double clicks gets plain presses.
  EXPECT_EQ(Kinds(sink), (std::vector<UINT>{WM_LBUTTONDOWN, WM_LBUTTONUP, WM_LBUTTONDBLCLK, WM_LBUTTONUP,
                                            WM_LBUTTONDOWN, WM_LBUTTONUP}));
  RecordingSink plain;
  InputTranslator noDouble(7, plain);
  noDouble.set_double_clicks(false);
  noDouble.Button(Press(Button1, 1000, 10, 10));
  // The same 100 ms gap gave a double click above, so the setting alone explains the plain press.
  noDouble.Button(Press(Button1, 1100, 10, 10));
  EXPECT_EQ(plain.Messages().back().msg, static_cast<UINT>(WM_LBUTTONDOWN));
}

TEST(Input, ButtonsCarryStateAfterTheEventAndWheelUsesScreenPoints) {
  RecordingSink sink;
  InputTranslator input(7, sink);
  // The state holds just Shift, as X reports what was down before the press; the left button in
  // the result is added by the translator.
  input.Button(Press(Button1, 10, -5, 30, true, ShiftMask));
  // The reverse case: the state still has the left button, and the message must not.
  input.Button(Press(Button1, 20, -5, 30, false, Button1Mask | ControlMask));
  input.Button(Press(Button4, 30, 1, 2));
  input.Button(Press(Button5, 31, 1, 2));
  input.Button(Press(Button4, 32, 1, 2, false));  // wheel releases mean nothing
  auto m = sink.Messages();
  // Five events but four messages, because the wheel release is dropped.
  ASSERT_EQ(m.size(), 4u);
  EXPECT_EQ(m[0].wParam, static_cast<WPARAM>(MK_LBUTTON | MK_SHIFT));
  EXPECT_EQ(GET_X_LPARAM(m[0].lParam), -5);  // outside the window while captured
  EXPECT_EQ(GET_Y_LPARAM(m[0].lParam), 30);
  EXPECT_EQ(m[1].wParam, static_cast<WPARAM>(MK_CONTROL));
  EXPECT_EQ(m[2].msg, static_cast<UINT>(WM_MOUSEWHEEL));
  EXPECT_EQ(GET_WHEEL_DELTA_WPARAM(m[2].wParam), WHEEL_DELTA);
  EXPECT_EQ(GET_WHEEL_DELTA_WPARAM(m[3].wParam), -WHEEL_DELTA);
  // 1 + 100 and 2 + 200: the wheel message took the root coordinates.
  EXPECT_EQ(GET_X_LPARAM(m[2].lParam), 101);
  EXPECT_EQ(GET_Y_LPARAM(m[2].lParam), 202);
}

// The keysyms and text are passed to Key() separately, so the event needs no more than type, key
// code and state.
XKeyEvent KeyEvent(bool press, unsigned keycode, unsigned state) {
  XKeyEvent e{};
  e.type = press ? KeyPress : KeyRelease;
  e.keycode = keycode;
  e.state = state;
  return e;
}

TEST(Input, KeysBecomeKeyAndCharMessagesWithPlatformBits) {
  RecordingSink sink;
  InputTranslator input(7, sink);
  input.Key(KeyEvent(true, 38, 0), XK_a, XK_a, U"a");
  // The same press again with no release between is how the translator sees a held key.
  input.Key(KeyEvent(true, 38, 0), XK_a, XK_a, U"a");  // held: a repeat
  input.Key(KeyEvent(false, 38, 0), XK_a, XK_a, U"");
  // The state says Alt is already down, so F4 must come out as a system key.
  input.Key(KeyEvent(true, 70, Mod1Mask), XK_F4, XK_F4, U"");
  input.Key(KeyEvent(true, 119, 0), XK_Delete, XK_Delete, U"\x7f");
  auto m = sink.Messages();
  // Two for the press of a, two for its repeat, one for the release, one for Alt+F4 and one for
  // Delete.
  ASSERT_EQ(m.size(), 7u);
  EXPECT_EQ(m[0].msg, static_cast<UINT>(WM_KEYDOWN));
  EXPECT_EQ(m[0].wParam, static_cast<WPARAM>('A'));
  // Key code 38 less 8 is scan code 30, with a repeat count of 1 and no flag bits on a first
  // press.
  EXPECT_EQ(m[0].lParam, static_cast<LPARAM>(1 | (30 << 16)));
  EXPECT_EQ(m[1].msg, static_cast<UINT>(WM_CHAR));
  EXPECT_EQ(m[1].wParam, static_cast<WPARAM>('a'));
  EXPECT_EQ(m[2].lParam & (1 << 30), 1 << 30);  // previous state: down
  EXPECT_EQ(m[4].msg, static_cast<UINT>(WM_KEYUP));
  // Bits 30 and 31 are both set on a release: the key was down, and it is going up. The cast to
  // DWORD keeps a sign extension out of the shift.
  EXPECT_EQ(static_cast<DWORD>(m[4].lParam) >> 30, 3u);
  EXPECT_EQ(m[5].msg, static_cast<UINT>(WM_SYSKEYDOWN));
  EXPECT_EQ(m[5].wParam, static_cast<WPARAM>(VK_F4));
  EXPECT_NE(m[5].lParam & (1 << 29), 0);
  EXPECT_EQ(m[6].msg, static_cast<UINT>(WM_KEYDOWN));  // Delete gives no character
  EXPECT_EQ(m[6].wParam, static_cast<WPARAM>(VK_DELETE));
}

}  // namespace
}  // namespace zu::x11
