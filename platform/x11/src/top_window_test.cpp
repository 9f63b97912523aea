/*
 * Runs the X11 backend against an Xvfb server and checks the outcome from outside. A fixture test
 * opens a Backend, which reports to sink_, and a Probe on the same display. The probe injects
 * input and reads back what the server holds, while messages and moves are read from the sink. The
 * backend handles events on its own time, so results are polled with Until, WaitUntil or WaitFor
 * before one-off checks are made. Open has to come before any helper, because it fills both
 * pointers. The last test stands outside the fixture because it shuts its server down.
 */
#include <gtest/gtest.h>

#include <X11/XKBlib.h>
#include <X11/Xatom.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/extensions/shape.h>
#include <X11/keysym.h>

#include <cstring>
#include <future>

#include "x11/backend.h"
#include "xvfb_server.h"

namespace zu::x11 {
namespace {

using testing::Probe;
using testing::RecordingSink;

class DisplayTest : public ::testing::Test {
 protected:
  // Called from the test body and not from SetUp, since the display name is known only once the
  // body has its server. ASSERT needs a function returning void, so this one can use it, while
  // ShowWindow returns a value and uses EXPECT.
  void Open(const std::string& display) {
    backend_ = Backend::Open(sink_, display.c_str());
    ASSERT_NE(backend_, nullptr);
    probe_ = std::make_unique<Probe>(display);
    ASSERT_NE(probe_->display(), nullptr);
  }
  // Runs after the test body has returned, so the windows held in its local variables are released
  // before the backend goes.
  void TearDown() override {
    backend_.reset();
    probe_.reset();
  }

  // Returns only when the server shows the window or the wait has run out; in the second case the
  // test is marked failed but still gets the window. The xid is 0 until the window exists, and
  // testing it first keeps a request for window 0 from being sent.
  std::shared_ptr<TopWindow> ShowWindow(WindowSpec spec) {
    auto window = backend_->CreateWindow(spec);
    window->Show(ShowState::Normal, true);
    EXPECT_TRUE(probe_->Until([&] { return window->xid() != 0 && Viewable(window->xid()); }));
    return window;
  }

  // IsViewable means that the window and all its ancestors are mapped, which is stricter than the
  // window being mapped itself. A failed request counts as not viewable.
  bool Viewable(::Window w) {
    XWindowAttributes a{};
    return XGetWindowAttributes(probe_->display(), w, &a) && a.map_state == IsViewable;
  }

  // Returns one element per property item: a format 8 text of 11 bytes gives 11 elements, one per
  // byte. A missing property, another type than the one asked for, or format 16 gives an empty
  // vector. At most 1024 32-bit units, that is 4096 bytes, are read.
  std::vector<unsigned long> Property(::Window w, const char* name, Atom type) {
    Atom actual;
    int format;
    unsigned long count, after;
    unsigned char* data = nullptr;
    std::vector<unsigned long> out;
    if (XGetWindowProperty(probe_->display(), w, XInternAtom(probe_->display(), name, False), 0, 1024, False, type,
                           &actual, &format, &count, &after, &data) == Success &&
        data != nullptr) {
      if (format == 32) {
        // Xlib hands out format 32 items as an array of long, also where long has 64 bits, so
        // stepping through them as 32-bit integers would read wrong values there.
        auto* longs = reinterpret_cast<unsigned long*>(data);
        out.assign(longs, longs + count);
      } else if (format == 8) {
        out.assign(data, data + count);
      }
    }
    // Xlib allocates a buffer even for a property of zero length, so the release depends on the
    // pointer and not on the count.
    if (data != nullptr) XFree(data);
    return out;
  }

  // XTest input as a user would give it, at a screen point.
  void Click(int x, int y, unsigned button = 1) {
    Display* d = probe_->display();
    // Screen -1 means the screen the pointer is on. The XSync at the end waits until the server
    // has handled the input, not until the backend has read it, so callers still have to wait on
    // the sink.
    XTestFakeMotionEvent(d, -1, x, y, CurrentTime);
    XTestFakeButtonEvent(d, button, True, CurrentTime);
    XTestFakeButtonEvent(d, button, False, CurrentTime);
    XSync(d, False);
  }
  // Press and release are separate so that a modifier can be held around a Tap. The keysym only
  // selects a physical key and adds no Shift: a capital letter needs XK_Shift_L pressed around it.
  void Key(KeySym sym, bool press) {
    Display* d = probe_->display();
    XTestFakeKeyEvent(d, XKeysymToKeycode(d, sym), press ? True : False, CurrentTime);
    XSync(d, False);
  }
  void Tap(KeySym sym) {
    Key(sym, true);
    Key(sym, false);
  }

  // Declared first and so destroyed last: the backend is opened with this sink and must not
  // outlive it.
  RecordingSink sink_;
  std::unique_ptr<Backend> backend_;
  std::unique_ptr<Probe> probe_;
};

TEST_F(DisplayTest, WindowAppearsWithRequestedGeometryTitleAndHints) {
  ZU_REQUIRE_XVFB(xvfb);
  Open(xvfb->name());
  WindowSpec ownerSpec;
  ownerSpec.key = 1;
  ownerSpec.rect = {100, 120, 320, 200};
  ownerSpec.title = L"Zu \u2713 main";
  auto owner = ShowWindow(ownerSpec);
  WindowSpec popupSpec;
  popupSpec.key = 2;
  popupSpec.rect = {150, 160, 120, 80};
  popupSpec.topmost = true;
  popupSpec.toolWindow = true;
  // The second argument is the key of the owner, here 1 from ownerSpec; the transient hint read
  // below has to name that window.
  auto popup = backend_->CreateWindow(popupSpec, 1);
  popup->Show(ShowState::Normal, false);
  ASSERT_TRUE(probe_->Until([&] { return popup->xid() != 0 && Viewable(popup->xid()); }));

  Display* d = probe_->display();
  XWindowAttributes a{};
  ASSERT_TRUE(XGetWindowAttributes(d, owner->xid(), &a));
  int x = 0, y = 0;
  ::Window child;
  // Window attributes give a position relative to the parent, so the window's origin is translated
  // to the root to get the place on the screen.
  XTranslateCoordinates(d, owner->xid(), DefaultRootWindow(d), 0, 0, &x, &y, &child);
  EXPECT_EQ((Rect{x, y, a.width, a.height}), (Rect{100, 120, 320, 200}));

  const auto title = Property(owner->xid(), "_NET_WM_NAME", XInternAtom(d, "UTF8_STRING", False));
  // U+2713 takes the three bytes e2 9c 93 in UTF-8. Each element of the vector holds one byte and
  // is narrowed back to a char here.
  EXPECT_EQ(std::string(title.begin(), title.end()), "Zu \xe2\x9c\x93 main");
  const auto motif = Property(owner->xid(), "_MOTIF_WM_HINTS", AnyPropertyType);
  ASSERT_EQ(motif.size(), 5u);
  EXPECT_EQ(motif[0] & 2, 2u);  // decorations given...
  EXPECT_EQ(motif[2], 0u);      // ...and none
  ::Window transientFor = 0;
  ASSERT_TRUE(XGetTransientForHint(d, popup->xid(), &transientFor));
  EXPECT_EQ(transientFor, owner->xid());
  const auto states = Property(popup->xid(), "_NET_WM_STATE", XA_ATOM);
  // Searches the states read just above and does not ask the server again, so the later check for
  // SKIP_TASKBAR sees the same snapshot.
  auto has = [&](const char* name) {
    return std::find(states.begin(), states.end(), XInternAtom(d, name, False)) != states.end();
  };
  EXPECT_TRUE(has("_NET_WM_STATE_ABOVE"));
  // An owner in another process is found through the server.
  RecordingSink otherSink;
  // A second Backend with its own sink plays the other process. It has created no window with key
  // 1 itself, so it must find the owner elsewhere.
  auto other = Backend::Open(otherSink, xvfb->name().c_str());
  ASSERT_NE(other, nullptr);
  WindowSpec foreignSpec;
  foreignSpec.key = 3;
  auto foreign = other->CreateWindow(foreignSpec, 1);
  // This window is never shown, so the wait is for its xid and hint and not for it to become
  // viewable.
  ASSERT_TRUE(probe_->Until([&] {
    ::Window ownerOfForeign = 0;
    return foreign->xid() != 0 && XGetTransientForHint(d, foreign->xid(), &ownerOfForeign) &&
           ownerOfForeign == owner->xid();
  }));
  EXPECT_TRUE(has("_NET_WM_STATE_SKIP_TASKBAR"));

  // Moving, resizing and hiding reach the server; without a window manager nothing else moves it.
  owner->SetGeometry({40, 50, 400, 300});
  // Without a window manager the parent is the root, so x and y can be compared directly, with no
  // translation.
  EXPECT_TRUE(probe_->Until([&] {
    XWindowAttributes now{};
    XGetWindowAttributes(d, owner->xid(), &now);
    return now.x == 40 && now.y == 50 && now.width == 400 && now.height == 300;
  }));
  popup->Hide();
  EXPECT_TRUE(probe_->Until([&] { return !Viewable(popup->xid()); }));
  // A move the program asked for itself is not reported to the sink as a move.
  EXPECT_TRUE(sink_.Moves().empty());
}

// A manager frames the window first at a corner and then moves the frame where the window asked to be,
// telling the window nothing since it is where it asked. A notice of the move read only while the frame
// sat at the corner still tells the place the window took.
TEST_F(DisplayTest, WindowBeingFramedKeepsThePlaceItsNoticeTold) {
  ZU_REQUIRE_XVFB(xvfb);
  Open(xvfb->name());
  WindowSpec spec;
  spec.key = 7;
  spec.rect = {10, 10, 120, 60};
  auto window = ShowWindow(spec);
  Display* d = probe_->display();
  const Rect asked{433, 88, 120, 60};

  // The display thread is busy while the window moves and the frame comes.
  std::promise<void> release;
  std::shared_future<void> released = release.get_future().share();
  // Holds up the connection's thread until release is set, so that the notices of the move and of
  // the reparenting pile up unread. The shared future is captured by copy, so the task does not
  // refer to a local variable.
  backend_->connection().Post([released] { released.wait(); });
  // Moved through the probe's connection and not with SetGeometry, so the backend learns of it
  // only from the server's notice.
  XMoveWindow(d, window->xid(), asked.x, asked.y);
  XSync(d, False);
  XSetWindowAttributes attrs{};
  attrs.override_redirect = True;
  ::Window frame = XCreateWindow(d, DefaultRootWindow(d), 0, 0, 200, 100, 0, CopyFromParent, InputOutput,
                                 CopyFromParent, CWOverrideRedirect, &attrs);
  // The window now sits at the origin of a frame that is itself at 0,0. Asking the server for its
  // place at this point gives 0,0, while the notice still unread says 433,88.
  XReparentWindow(d, window->xid(), frame, 0, 0);
  XMapWindow(d, frame);
  // The server must have carried out all of this before the thread is let go; otherwise the
  // backend could read the move while the window still stood at 433,88, and the case would not be
  // tested.
  XSync(d, False);
  release.set_value();
  EXPECT_TRUE(sink_.WaitUntil([&] { return !sink_.Moves().empty(); }));
  // Moving a frame sends its child no notice of its own, so the backend hears nothing of this
  // step.
  XMoveWindow(d, frame, asked.x, asked.y);
  XSync(d, False);
  // The condition never holds, which makes this a plain delay. A wrong place reported late would
  // arrive within it and become the last move checked below.
  probe_->Until([] { return false; }, 1500);  // past the wait for a move's answer
  ASSERT_FALSE(sink_.Moves().empty());
  EXPECT_EQ(sink_.Moves().back(), asked) << sink_.Moves().back().x << "," << sink_.Moves().back().y;
  XDestroyWindow(d, frame);
  XSync(d, False);
}

TEST_F(DisplayTest, ClickAndTypingArriveAsWindowMessages) {
  ZU_REQUIRE_XVFB(xvfb);
  Open(xvfb->name());
  WindowSpec spec;
  spec.key = 7;
  spec.rect = {200, 150, 300, 200};
  auto window = ShowWindow(spec);
  // Key events go to the window with the input focus, so nothing is typed before the server names
  // this window as its holder.
  ASSERT_TRUE(probe_->Until([&] {
    ::Window focus;
    int revert;
    XGetInputFocus(probe_->display(), &focus, &revert);
    return focus == window->xid();
  }));
  Click(210, 170);
  RecordingSink::Message up{};
  // The release is the last event of the click. Once it is there the press has been recorded too,
  // and the next wait finds it among the earlier messages.
  ASSERT_TRUE(sink_.WaitForMessage(WM_LBUTTONUP, &up));
  RecordingSink::Message down{};
  ASSERT_TRUE(sink_.WaitForMessage(WM_LBUTTONDOWN, &down));
  EXPECT_EQ(down.key, 7u);
  // Button messages carry client coordinates: 210,170 on the screen less the window's corner at
  // 200,150 gives 10,20.
  EXPECT_EQ(GET_X_LPARAM(down.lParam), 10);
  EXPECT_EQ(GET_Y_LPARAM(down.lParam), 20);
  EXPECT_EQ(down.wParam & MK_LBUTTON, static_cast<WPARAM>(MK_LBUTTON));
  // A second click at the same point, soon after the first, has to arrive as a double click.
  Click(210, 170);
  EXPECT_TRUE(sink_.WaitForMessage(WM_LBUTTONDBLCLK));

  sink_.Clear();
  Tap(XK_h);
  Key(XK_Shift_L, true);
  Tap(XK_i);
  Key(XK_Shift_L, false);
  Tap(XK_Return);
  std::wstring typed;
  // Return is typed last, so once its character is there the earlier ones are recorded as well and
  // can be collected in one pass.
  ASSERT_TRUE(sink_.WaitFor([&](const RecordingSink::Message& m) { return m.msg == WM_CHAR && m.wParam == '\r'; }));
  for (const auto& m : sink_.Messages()) {
    if (m.msg == WM_CHAR) typed += static_cast<wchar_t>(m.wParam);
  }
  EXPECT_EQ(typed, L"hI\r");
  // The key message names the key and so carries 'H' even for the letter typed without Shift,
  // while the character message carried 'h'.
  EXPECT_TRUE(sink_.WaitFor([](const auto& m) { return m.msg == WM_KEYDOWN && m.wParam == 'H'; }));
  EXPECT_TRUE(sink_.WaitFor([](const auto& m) { return m.msg == WM_KEYUP && m.wParam == VK_SHIFT; }));

  Key(XK_Alt_L, true);
  Tap(XK_F4);
  Key(XK_Alt_L, false);
  EXPECT_TRUE(sink_.WaitFor([](const auto& m) { return m.msg == WM_SYSKEYDOWN && m.wParam == VK_F4; }));

  // X has no wheel event: one notch upwards is a press and release of button 4, which must become
  // a single positive WHEEL_DELTA.
  XTestFakeButtonEvent(probe_->display(), 4, True, CurrentTime);
  XTestFakeButtonEvent(probe_->display(), 4, False, CurrentTime);
  XSync(probe_->display(), False);
  RecordingSink::Message wheel{};
  ASSERT_TRUE(sink_.WaitForMessage(WM_MOUSEWHEEL, &wheel));
  EXPECT_EQ(GET_WHEEL_DELTA_WPARAM(wheel.wParam), WHEEL_DELTA);
  // Unlike button messages, the wheel message carries screen coordinates, so x is 210 where the
  // click gave 10.
  EXPECT_EQ(GET_X_LPARAM(wheel.lParam), 210);

  // The window spans 200 to 500 across and 150 to 350 down, so this point lies outside it.
  XTestFakeMotionEvent(probe_->display(), -1, 900, 700, CurrentTime);
  XSync(probe_->display(), False);
  EXPECT_TRUE(sink_.WaitForMessage(WM_MOUSELEAVE));
}

// Locks NumLock on the server for a test and unlocks it at the end, also when an assertion ends it.
class NumLockHeld {
 public:
  explicit NumLockHeld(Display* d) : d_(d), mask_(XkbKeysymToModifiers(d, XK_Num_Lock)) { Set(true); }
  ~NumLockHeld() { Set(false); }
  NumLockHeld(const NumLockHeld&) = delete;
  NumLockHeld& operator=(const NumLockHeld&) = delete;
  // Changes the locked state of the NumLock modifier alone, without a key press that the window
  // under test would record. The state belongs to the server and outlasts this object, hence the
  // reset in the destructor.
  void Set(bool on) {
    XkbLockModifiers(d_, XkbUseCoreKbd, mask_, on ? mask_ : 0);
    XSync(d_, False);
  }
  unsigned mask() const { return mask_; }

 private:
  // Not owned. The destructor still uses it, which works because the object is local to the test
  // body and the probe closes only in TearDown.
  Display* d_;
  unsigned mask_;
};

TEST_F(DisplayTest, NumericPadTypesDigitsWithNumLockAndMovesWithout) {
  ZU_REQUIRE_XVFB(xvfb);
  Open(xvfb->name());
  WindowSpec spec;
  spec.key = 9;
  spec.rect = {220, 160, 200, 120};
  auto window = ShowWindow(spec);
  Display* d = probe_->display();
  ASSERT_TRUE(probe_->Until([&] {
    ::Window focus;
    int revert;
    XGetInputFocus(d, &focus, &revert);
    return focus == window->xid();
  }));
  NumLockHeld numLock(d);
  // A mask of 0 means that no modifier is bound to NumLock; Set would then change nothing and the
  // digits below could not appear.
  ASSERT_NE(numLock.mask(), 0u);
  // The pad's keys by keycode, as a user presses them (a tool naming the digit's keysym may
  // toggle NumLock around the key itself).
  auto press = [&](KeySym level0) {
    const KeyCode code = XKeysymToKeycode(d, level0);
    XTestFakeKeyEvent(d, code, True, CurrentTime);
    XTestFakeKeyEvent(d, code, False, CurrentTime);
    XSync(d, False);
  };
  auto keyDowns = [&] {
    std::vector<WPARAM> vks;
    for (const auto& m : sink_.Messages())
      if (m.msg == WM_KEYDOWN) vks.push_back(m.wParam);
    return vks;
  };
  auto chars = [&] {
    std::wstring text;
    for (const auto& m : sink_.Messages())
      if (m.msg == WM_CHAR) text += static_cast<wchar_t>(m.wParam);
    return text;
  };
  sink_.Clear();
  for (KeySym key : {XK_KP_End, XK_KP_Up, XK_KP_Delete, XK_KP_Insert}) press(key);
  // The keys are named by their meaning without NumLock: End is the 1, Up the 8, Delete the
  // decimal point and Insert the 0, which gives the text "18.0".
  const std::vector<WPARAM> digits = {VK_NUMPAD0 + 1, VK_NUMPAD0 + 8, 0x6E, VK_NUMPAD0};
  EXPECT_TRUE(sink_.WaitUntil([&] { return keyDowns() == digits && chars() == L"18.0"; }))
      << keyDowns().size() << " keys, " << chars().size() << " characters";

  numLock.Set(false);
  sink_.Clear();
  for (KeySym key : {XK_KP_End, XK_KP_Up, XK_KP_Delete}) press(key);
  const std::vector<WPARAM> moves = {VK_END, VK_UP, VK_DELETE};
  EXPECT_TRUE(sink_.WaitUntil([&] { return keyDowns() == moves; })) << keyDowns().size() << " keys";
  // Checked after all three key presses have been seen. The same keys that typed digits above must
  // now produce no characters.
  EXPECT_EQ(chars(), L"");
}

TEST_F(DisplayTest, CaptionDragMovesTheWindowWithoutAWindowManager) {
  ZU_REQUIRE_XVFB(xvfb);
  Open(xvfb->name());
  WindowSpec spec;
  spec.key = 9;
  spec.rect = {100, 100, 300, 200};
  auto window = ShowWindow(spec);
  // Makes the sink answer HTCAPTION for the top 30 rows of the window, given in screen
  // coordinates. The press at 150,110 falls inside that strip.
  sink_.SetHit({100, 100, 300, 30}, HTCAPTION);
  Display* d = probe_->display();
  XTestFakeMotionEvent(d, -1, 150, 110, CurrentTime);
  XTestFakeButtonEvent(d, 1, True, CurrentTime);
  XSync(d, False);
  // The drag has to be under way before the pointer moves on, so that the whole distance counts
  // towards it.
  ASSERT_TRUE(sink_.WaitForMessage(WM_ENTERSIZEMOVE));
  XTestFakeMotionEvent(d, -1, 180, 150, CurrentTime);
  XTestFakeButtonEvent(d, 1, False, CurrentTime);
  XSync(d, False);
  ASSERT_TRUE(sink_.WaitForMessage(WM_EXITSIZEMOVE));
  ASSERT_FALSE(sink_.Moves().empty());
  // The pointer went from 150,110 to 180,150, that is by 30,40, so the corner goes from 100,100 to
  // 130,140 and the size stays.
  EXPECT_EQ(sink_.Moves().back(), (Rect{130, 140, 300, 200}));
  EXPECT_TRUE(probe_->Until([&] {
    XWindowAttributes a{};
    XGetWindowAttributes(d, window->xid(), &a);
    return a.x == 130 && a.y == 140;
  }));
  // A press on the caption starts the move and must not reach the client area as an ordinary
  // click.
  for (const auto& m : sink_.Messages()) EXPECT_NE(m.msg, static_cast<UINT>(WM_LBUTTONDOWN));
}

// Fills `r` of an image surface with one colour.
void Fill(cairo_surface_t* s, const Rect& r, double red, double green, double blue) {
  cairo_t* cr = cairo_create(s);
  cairo_set_source_rgb(cr, red, green, blue);
  cairo_rectangle(cr, r.x, r.y, r.width, r.height);
  cairo_fill(cr);
  cairo_destroy(cr);
  // Cairo may hold back drawing; the flush makes the pixels complete for code that reads the
  // surface's memory directly, as the comparison in the screenshot test does.
  cairo_surface_flush(s);
}

TEST_F(DisplayTest, ScreenshotMatchesTheSurfaceAndPartialUpdatesTouchOnlyTheirArea) {
  ZU_REQUIRE_XVFB(xvfb);
  Open(xvfb->name());
  WindowSpec spec;
  spec.key = 11;
  spec.rect = {60, 70, 160, 120};
  auto window = ShowWindow(spec);
  cairo_surface_t* frame = cairo_image_surface_create(CAIRO_FORMAT_RGB24, 160, 120);
  Fill(frame, {0, 0, 160, 120}, 1, 1, 1);
  Fill(frame, {10, 10, 60, 40}, 1, 0, 0);
  cairo_t* cr = cairo_create(frame);
  cairo_pattern_t* gradient = cairo_pattern_create_linear(0, 60, 160, 120);
  cairo_pattern_add_color_stop_rgb(gradient, 0, 0, 0.2, 1);
  cairo_pattern_add_color_stop_rgb(gradient, 1, 0.1, 0.9, 0.3);
  cairo_set_source(cr, gradient);
  // 6.3 is just over two pi, so the arc closes into a full circle. The gradient gives it many
  // different colours, which would show swapped channels that white alone would hide.
  cairo_arc(cr, 100, 80, 35, 0, 6.3);
  cairo_fill(cr);
  cairo_pattern_destroy(gradient);
  cairo_destroy(cr);
  window->Present(frame, nullptr);

  Display* d = probe_->display();
  // Screen pixels equal the surface's, compared as 0xRRGGBB.
  auto matches = [&](cairo_surface_t* expected, const Rect& area) {
    // A failed capture counts as no match, so the surrounding Until simply tries again.
    XImage* image = XGetImage(d, window->xid(), 0, 0, 160, 120, AllPlanes, ZPixmap);
    if (image == nullptr) return false;
    const unsigned char* data = cairo_image_surface_get_data(expected);
    const int stride = cairo_image_surface_get_stride(expected);
    bool same = true;
    for (int y = area.y; y < area.Bottom() && same; ++y) {
      for (int x = area.x; x < area.Right() && same; ++x) {
        // The stride counts bytes, so the row is found on the byte pointer and only then indexed
        // in 32-bit pixels. RGB24 leaves the top byte undefined, hence the mask on both sides.
        const auto want = reinterpret_cast<const std::uint32_t*>(data + y * stride)[x] & 0xffffff;
        same = (XGetPixel(image, x, y) & 0xffffff) == want;
      }
    }
    XDestroyImage(image);
    return same;
  };
  EXPECT_TRUE(probe_->Until([&] { return matches(frame, {0, 0, 160, 120}); }));

  // A video-like update: only the marked area is copied and drawn.
  cairo_surface_t* before = cairo_image_surface_create(CAIRO_FORMAT_RGB24, 160, 120);
  // Keeps the first picture, since the fills below paint over frame and the untouched areas of the
  // window are compared with what was there before.
  cairo_t* copy = cairo_create(before);
  cairo_set_source_surface(copy, frame, 0, 0);
  cairo_paint(copy);
  cairo_destroy(copy);
  // The whole surface turns black, though only the green part is marked as changed. If Present
  // drew more than the marked area, black would show up in the window.
  Fill(frame, {0, 0, 160, 120}, 0, 0, 0);
  Fill(frame, {80, 20, 40, 30}, 0, 1, 0);
  const Rect dirty{80, 20, 40, 30};
  window->Present(frame, &dirty);
  EXPECT_TRUE(probe_->Until([&] { return matches(frame, dirty); }));
  // The update covers x 80 to 120 and y 20 to 50. The strip left of x 80 and the half below y 60
  // lie outside it and must still show the old picture.
  EXPECT_TRUE(matches(before, {0, 0, 80, 120}));
  EXPECT_TRUE(matches(before, {0, 60, 160, 60}));
  cairo_surface_destroy(before);
  cairo_surface_destroy(frame);
}

TEST_F(DisplayTest, LayeredWindowsGetAnArgbVisualWhenTheServerHasOne) {
  ZU_REQUIRE_XVFB(xvfb);
  Open(xvfb->name());
  XVisualInfo info;
  if (!XMatchVisualInfo(probe_->display(), DefaultScreen(probe_->display()), 32, TrueColor, &info)) {
    GTEST_SKIP() << "no 32-bit visual on this server";
  }
  WindowSpec spec;
  spec.key = 12;
  spec.rect = {10, 10, 50, 40};
  spec.layered = true;
  auto window = ShowWindow(spec);
  XWindowAttributes a{};
  ASSERT_TRUE(XGetWindowAttributes(probe_->display(), window->xid(), &a));
  EXPECT_EQ(a.depth, 32);
  EXPECT_TRUE(window->argb());
  window->SetOpacity(128);
  EXPECT_TRUE(probe_->Until([&] {
    auto v = Property(window->xid(), "_NET_WM_WINDOW_OPACITY", XA_CARDINAL);
    // Opacity 128 is 0x80, repeated in all four bytes so that the range up to 255 spreads over the
    // full 32 bits.
    return v.size() == 1 && (v[0] & 0xffffffffu) == 0x80808080u;  // Xlib widens 32-bit items to long
  }));
}

TEST_F(DisplayTest, HotKeysAreGrabbedOnceAcrossClients) {
  ZU_REQUIRE_XVFB(xvfb);
  Open(xvfb->name());
  ASSERT_TRUE(backend_->hotKeys().Register(5, 42, MOD_CONTROL | MOD_ALT, 'K'));
  DWORD error = 0;
  // Another window key and another id do not help: within one client a combination can be held
  // only once.
  EXPECT_FALSE(backend_->hotKeys().Register(6, 43, MOD_CONTROL | MOD_ALT, 'K', &error));
  EXPECT_EQ(error, static_cast<DWORD>(ERROR_HOTKEY_ALREADY_REGISTERED));
  RecordingSink otherSink;
  auto other = Backend::Open(otherSink, xvfb->name().c_str());
  ASSERT_NE(other, nullptr);
  // The second backend has no registration of its own for this combination; the refusal comes from
  // the grab the first one holds on the server.
  EXPECT_FALSE(other->hotKeys().Register(1, 1, MOD_CONTROL | MOD_ALT, 'K', &error));
  EXPECT_EQ(error, static_cast<DWORD>(ERROR_HOTKEY_ALREADY_REGISTERED));
  EXPECT_TRUE(other->hotKeys().Register(1, 2, MOD_SHIFT, VK_F9));

  Key(XK_Control_L, true);
  Key(XK_Alt_L, true);
  Tap(XK_k);
  Key(XK_Alt_L, false);
  Key(XK_Control_L, false);
  RecordingSink::Message hot{};
  ASSERT_TRUE(sink_.WaitForMessage(WM_HOTKEY, &hot));
  EXPECT_EQ(hot.key, 5u);
  EXPECT_EQ(hot.wParam, 42u);
  // The low word holds the modifiers and the high word the virtual key.
  EXPECT_EQ(hot.lParam, MAKELPARAM(MOD_CONTROL | MOD_ALT, 'K'));

  EXPECT_TRUE(backend_->hotKeys().Unregister(5, 42));
  EXPECT_FALSE(backend_->hotKeys().Unregister(5, 42));
  // The combination is free for the other client directly after Unregister, with no wait in
  // between, so the grab must be gone from the server when that call returns.
  EXPECT_TRUE(other->hotKeys().Register(1, 3, MOD_CONTROL | MOD_ALT, 'K'));
}

TEST_F(DisplayTest, StackingAndClickFocusFollowTheLayerWithoutAWindowManager) {
  ZU_REQUIRE_XVFB(xvfb);
  Open(xvfb->name());
  std::vector<std::shared_ptr<TopWindow>> windows;
  for (WindowKey key : {21, 22, 23}) {
    WindowSpec spec;
    spec.key = key;
    // Keys 21, 22 and 23 give x 20, 40 and 60 with a width of 200, so the windows overlap and each
    // leaves a strip 20 pixels wide at the left of the next.
    spec.rect = {static_cast<int>(key - 20) * 20, 300, 200, 150};
    windows.push_back(ShowWindow(spec));
  }
  Display* d = probe_->display();
  // Bottom-to-top position of each window among the root's children.
  auto order = [&] {
    ::Window root, parent, *children = nullptr;
    unsigned count = 0;
    std::vector<::Window> stack;
    if (XQueryTree(d, DefaultRootWindow(d), &root, &parent, &children, &count))
      stack.assign(children, children + count);
    if (children != nullptr) XFree(children);
    std::vector<::Window> ours;
    // The root may have other children too, so the list is reduced to the test's windows while
    // keeping the server's order.
    for (::Window w : stack) {
      for (const auto& mine : windows) {
        if (mine->xid() == w) ours.push_back(w);
      }
    }
    return ours;
  };
  // Restack takes the topmost window first, while order() lists from the bottom: 22, 21, 23 is
  // expected back as 23, 21, 22.
  backend_->Restack({22, 21, 23});
  EXPECT_TRUE(probe_->Until([&] {
    return order() == std::vector<::Window>{windows[2]->xid(), windows[0]->xid(), windows[1]->xid()};
  }));
  Click(30, 440);  // only the first window is there
  EXPECT_TRUE(probe_->Until([&] {
    ::Window focus;
    int revert;
    XGetInputFocus(d, &focus, &revert);
    return focus == windows[0]->xid();
  }));
}

TEST_F(DisplayTest, TransparentCornersAreCutFromTheWindowShape) {
  ZU_REQUIRE_XVFB(xvfb);
  Open(xvfb->name());
  WindowSpec spec;
  spec.key = 31;
  spec.rect = {50, 50, 120, 90};
  auto window = ShowWindow(spec);
  // A skin with 10-pixel round corners on a transparent background.
  cairo_surface_t* frame = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 120, 90);
  cairo_t* cr = cairo_create(frame);
  // Four quarter circles, clockwise from the top right, which cairo joins with straight edges. The
  // angles are in radians, 1.5708 being a quarter turn. What lies outside the path keeps alpha 0.
  cairo_new_sub_path(cr);
  cairo_arc(cr, 110, 10, 10, -1.5708, 0);
  cairo_arc(cr, 110, 80, 10, 0, 1.5708);
  cairo_arc(cr, 10, 80, 10, 1.5708, 3.1416);
  cairo_arc(cr, 10, 10, 10, 3.1416, 4.7124);
  cairo_close_path(cr);
  cairo_set_source_rgb(cr, 0.9, 0.3, 0.1);
  cairo_fill(cr);
  cairo_destroy(cr);
  window->Present(frame, nullptr);
  Display* d = probe_->display();
  auto inShape = [&](int x, int y) {
    int count = 0, ordering = 0;
    // The shape comes as a list of rectangles relative to the window, and a point is inside if any
    // of them holds it. A window without a shape of its own yields one rectangle covering it all.
    XRectangle* rects = XShapeGetRectangles(d, window->xid(), ShapeBounding, &count, &ordering);
    bool inside = false;
    for (int i = 0; i < count; ++i) {
      inside |=
          x >= rects[i].x && x < rects[i].x + rects[i].width && y >= rects[i].y && y < rects[i].y + rects[i].height;
    }
    if (rects != nullptr) XFree(rects);
    return inside;
  };
  // 0,0 and 119,89 lie in opposite corners and must be cut. 10,0 is where the top edge becomes
  // straight, so it shows that the cut stops at the corner and does not take the whole row.
  EXPECT_TRUE(probe_->Until([&] { return !inShape(0, 0) && !inShape(119, 89) && inShape(60, 45) && inShape(10, 0); }));
  // An opaque frame takes the cut away again.
  Fill(frame, {0, 0, 120, 90}, 0, 0, 1);
  window->Present(frame, nullptr);
  EXPECT_TRUE(probe_->Until([&] { return inShape(0, 0) && inShape(119, 89); }));
  cairo_surface_destroy(frame);
}

TEST(DisplayLoss, ALostServerEndsTheConnectionNotTheProcess) {
  std::string why;
  // Starts a server of its own, since stopping one shared with other tests would take it from
  // them.
  auto server = testing::XvfbServer::Start(&why);
  if (server == nullptr) GTEST_SKIP() << why;
  RecordingSink sink;
  auto backend = Backend::Open(sink, server->name().c_str());
  ASSERT_NE(backend, nullptr);
  WindowSpec spec;
  spec.key = 1;
  auto window = backend->CreateWindow(spec);
  window->Show(ShowState::Normal, true);
  // The text is set while the server is up, so the empty answer further down comes from the loss
  // and not from a clipboard never filled.
  ASSERT_TRUE(backend->clipboard().SetText("kept"));
  server.reset();  // the server goes away
  ASSERT_TRUE(sink.WaitUntil([&] { return !backend->connection().Alive(); }));
  // Has no result to check; the point is that it returns. Xlib by default ends the process when
  // its connection breaks, so reaching the following lines is part of the test.
  window->SetGeometry({1, 2, 3, 4});
  EXPECT_FALSE(backend->hotKeys().Register(1, 1, MOD_ALT, 'Q'));
  EXPECT_EQ(backend->clipboard().GetText(200), std::nullopt);
  // Taking the backend down must also work without a server, and here with a window still held,
  // which the fixture's tests release first.
  backend.reset();
}

}  // namespace
}  // namespace zu::x11
