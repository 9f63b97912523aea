/*
 * Drives the window layer end to end against an Xvfb server: Win32-style calls go in on one side,
 * and a second X connection, the probe, checks what the server holds and fakes mouse and key
 * input. Painted::Proc is the window procedure of the test windows; it logs what it receives into
 * Painted::seen, and Saw searches that log. Window and input results arrive asynchronously, so the
 * tests send a stimulus, flush it with XSync and then poll with PumpUntil. The log is shared by
 * all tests, so it is cleared just before a stimulus whose messages are to be checked. A
 * DisplaySession has to be running before DisplayBackend() is used to find a window.
 */
#include <gtest/gtest.h>

#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/extensions/Xfixes.h>
#include <X11/cursorfont.h>
#include <X11/keysym.h>
#include <cairo.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <thread>
#include <vector>

#include "win/clipboard.h"
#include "win/display.h"
#include "win/error.h"
#include "win/hotkey.h"
#include "win/imm.h"
#include "win/input.h"
#include "win/presenter.h"
#include "win/surface.h"
#include "win/test.h"
#include "win/window.h"
#include "x11/backend.h"
#include "x11/display.h"
#include "xvfb_server.h"
#include "wait_until.h"

namespace zu::x11 {
namespace {

// A window of the layer that paints a known picture into its own surface.
struct Painted {
  // Static because a window procedure has no object to hang state on. The log outlives a test, so
  // an old entry would satisfy Saw unless the test clears it first.
  static inline std::vector<MSG> seen;
  // Kept between paints and replaced when the client size changes, because the window's pixels are
  // handed over as a pointer into it.
  static inline cairo_surface_t* surface = nullptr;
  // Grows over the whole run and is not reset, so a value above zero proves a paint of the current
  // window only in the first test that uses it.
  static inline int paints = 0;

  // Logs the message before handling it, so messages answered here and those left to
  // DefWindowProcW can both be found by Saw. The time and point of the MSG are left zero.
  static LRESULT Proc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
    seen.push_back(MSG{hwnd, msg, wp, lp, 0, {}});
    // The hit test carries screen coordinates, so they are converted before the caption strip is
    // tested. With the window at 100,100 a press at 120,105 becomes 20,5 and hits the caption,
    // while 150,180 becomes 50,80 and hits the client area.
    if (msg == WM_NCHITTEST) {
      POINT pt{GET_X_LPARAM(lp), GET_Y_LPARAM(lp)};
      ScreenToClient(hwnd, &pt);
      return pt.y < 20 ? HTCAPTION : HTCLIENT;
    }
    if (msg == WM_PAINT) {
      RECT client;
      GetClientRect(hwnd, &client);
      // A surface of the right size is reused; a window resized from 240x160 to 200x100 gets a new
      // one at its next paint.
      if (surface == nullptr || cairo_image_surface_get_width(surface) != client.right ||
          cairo_image_surface_get_height(surface) != client.bottom) {
        if (surface != nullptr) cairo_surface_destroy(surface);
        surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, client.right, client.bottom);
      }
      cairo_t* cr = cairo_create(surface);
      cairo_set_source_rgb(cr, 0.2, 0.4, 0.8);
      cairo_paint(cr);
      cairo_set_source_rgb(cr, 1, 0.5, 0);
      cairo_rectangle(cr, 0, 0, client.right, 20);  // caption
      cairo_fill(cr);
      cairo_destroy(cr);
      // Cairo may hold drawing back, so it must be flushed before the raw pixel data is read.
      cairo_surface_flush(surface);
      // No BeginPaint is used here, so the update region has to be cleared by hand; otherwise
      // WM_PAINT would keep coming back.
      ValidateRect(hwnd, nullptr);
      ++paints;
      zu::win::SetWindowSurface(
          hwnd, zu::win::WindowPixels{cairo_image_surface_get_data(surface), client.right, client.bottom,
                                      cairo_image_surface_get_stride(surface), true});
      return 0;
    }
    return DefWindowProcW(hwnd, msg, wp, lp);
  }
};

// Looks through the whole log, not just the newest entry, and ignores which window a message was
// for. Without a second argument the message number alone decides; two Saw calls joined by && say
// nothing about the order of the two messages.
bool Saw(UINT msg, const std::function<bool(const MSG&)>& also = nullptr) {
  for (const auto& m : Painted::seen) {
    if (m.message == msg && (!also || also(m))) return true;
  }
  return false;
}

// Follows one window through its whole life: shown, painted, clicked, typed into, dragged, moved,
// minimised, hidden and destroyed. The steps build on each other, since the drag starts from the
// position given at creation and later steps reuse the same window and probe.
TEST(DisplayPresenter, LayerWindowsShowPaintAndGetInputOnTheDisplay) {
  ZU_REQUIRE_XVFB(xvfb);
  testing::DisplaySession session(xvfb->name());
  ASSERT_TRUE(session.started());
  // The layer's monitor table follows the server.
  MONITORINFO info{};
  // 1280 and 800 are the size of the test server's screen, so values from any other monitor table
  // would fail here.
  ASSERT_TRUE(GetMonitorInfoW(MonitorFromPoint(POINT{0, 0}, MONITOR_DEFAULTTOPRIMARY), &info));
  EXPECT_EQ(info.rcMonitor.right, 1280);
  EXPECT_EQ(info.rcMonitor.bottom, 800);

  WNDCLASSEXW wc{};
  wc.style = CS_DBLCLKS;
  wc.lpfnWndProc = &Painted::Proc;
  wc.lpszClassName = L"ZuX11Painted";
  RegisterClassExW(&wc);
  HWND hwnd =
      CreateWindowExW(0, L"ZuX11Painted", L"Shown", WS_POPUP, 100, 100, 240, 160, nullptr, nullptr, nullptr, nullptr);
  ASSERT_NE(hwnd, nullptr);
  ShowWindow(hwnd, SW_SHOW);
  // The backend knows the window by its HWND taken as an integer. The shared pointer is held on to
  // for reading the X window id, which may still be 0 at this point.
  auto window = DisplayBackend()->Find(reinterpret_cast<std::uintptr_t>(hwnd));
  ASSERT_NE(window, nullptr);

  testing::Probe probe(xvfb->name());
  Display* d = probe.display();
  // Gives zeroed attributes while there is no X window yet. Zero is IsUnmapped, so the polls below
  // simply keep waiting.
  auto attrs = [&] {
    XWindowAttributes a{};
    if (window->xid() != 0) XGetWindowAttributes(d, window->xid(), &a);
    return a;
  };
  // Both conditions are needed: a mapped window may not have been painted yet, and the pixel check
  // further down needs both.
  ASSERT_TRUE(zu::testkit::PumpUntil([&] { return attrs().map_state == IsViewable && Painted::paints > 0; }));
  EXPECT_EQ(attrs().width, 240);
  EXPECT_EQ(attrs().height, 160);
  // Other programs tell the windows apart by the class each was registered with.
  XClassHint hint{};
  ASSERT_TRUE(XGetClassHint(d, window->xid(), &hint));
  EXPECT_STREQ(hint.res_name, "ZuX11Painted");
  EXPECT_STREQ(hint.res_class, "ZuX11Painted");
  // XGetClassHint allocates the two strings separately, so both are freed.
  XFree(hint.res_name);
  XFree(hint.res_class);
  // Reads the picture back from the server. Point 5,5 lies in the 20-pixel caption: 1, 0.5, 0
  // becomes ff, 80, 00. Point 100,100 lies below it: 0.2, 0.4 and 0.8 of 255 are 51, 102 and 204,
  // or 33, 66 and cc. The mask drops the bits above the 24 colour bits.
  ASSERT_TRUE(zu::testkit::PumpUntil([&] {
    XImage* image = XGetImage(d, window->xid(), 0, 0, 240, 160, AllPlanes, ZPixmap);
    if (image == nullptr) return false;
    const bool ok = (XGetPixel(image, 5, 5) & 0xffffff) == 0xff8000 &&
                    (XGetPixel(image, 100, 100) & 0xffffff) == (0x33u << 16 | 0x66u << 8 | 0xccu);
    // The image is a fresh copy on every poll, so it is released on the matching and the failing
    // path alike.
    XDestroyImage(image);
    return ok;
  }));

  // A click in the client area and typed text reach the window procedure.
  Painted::seen.clear();
  // Screen -1 means the screen the pointer is on, and 150,180 are root coordinates. With the
  // window at 100,100 the client point is 50,80, which the check below expects.
  XTestFakeMotionEvent(d, -1, 150, 180, CurrentTime);
  XTestFakeButtonEvent(d, 1, True, CurrentTime);
  XTestFakeButtonEvent(d, 1, False, CurrentTime);
  // Waits until the server has handled the faked events, so that the poll starts with the input
  // already delivered to the server.
  XSync(d, False);
  EXPECT_TRUE(zu::testkit::PumpUntil([] {
    return Saw(WM_LBUTTONDOWN,
               [](const MSG& m) { return GET_X_LPARAM(m.lParam) == 50 && GET_Y_LPARAM(m.lParam) == 80; }) &&
           Saw(WM_LBUTTONUP);
  }));
  POINT cursor{};
  GetCursorPos(&cursor);
  EXPECT_EQ(cursor.x, 150);
  EXPECT_EQ(cursor.y, 180);
  // The key code is looked up from the keysym, so the test does not depend on the numbering of the
  // server's keyboard.
  for (KeySym sym : {XK_o, XK_k}) {
    XTestFakeKeyEvent(d, XKeysymToKeycode(d, sym), True, CurrentTime);
    XTestFakeKeyEvent(d, XKeysymToKeycode(d, sym), False, CurrentTime);
  }
  XSync(d, False);
  EXPECT_TRUE(zu::testkit::PumpUntil([] {
    return Saw(WM_CHAR, [](const MSG& m) { return m.wParam == 'o'; }) &&
           Saw(WM_CHAR, [](const MSG& m) { return m.wParam == 'k'; });
  }));

  // Dragging the caption moves the layer's window too.
  Painted::seen.clear();
  // 20,5 in client coordinates, inside the strip that Painted::Proc reports as HTCAPTION, so the
  // press starts a move instead of a client click.
  XTestFakeMotionEvent(d, -1, 120, 105, CurrentTime);
  XTestFakeButtonEvent(d, 1, True, CurrentTime);
  XSync(d, False);
  // The press is a move once the window has answered its hit test.
  EXPECT_TRUE(zu::testkit::PumpUntil([] { return Saw(WM_ENTERSIZEMOVE); }));
  // The pointer goes from 120,105 to 170,135, that is by 50 and 30. The window therefore goes from
  // 100,100 to 150,130, and its right edge to 150 + 240 = 390.
  XTestFakeMotionEvent(d, -1, 170, 135, CurrentTime);
  XTestFakeButtonEvent(d, 1, False, CurrentTime);
  XSync(d, False);
  EXPECT_TRUE(zu::testkit::PumpUntil([&] {
    RECT r{};
    GetWindowRect(hwnd, &r);
    return r.left == 150 && r.top == 130 && r.right == 390;
  }));

  // Hot keys and the clipboard through the layer's own calls.
  ASSERT_TRUE(RegisterHotKey(hwnd, 77, MOD_CONTROL, VK_F2));
  // Control goes down before F2 and up after it, so that the modifier is held at the moment F2 is
  // pressed.
  XTestFakeKeyEvent(d, XKeysymToKeycode(d, XK_Control_L), True, CurrentTime);
  XTestFakeKeyEvent(d, XKeysymToKeycode(d, XK_F2), True, CurrentTime);
  XTestFakeKeyEvent(d, XKeysymToKeycode(d, XK_F2), False, CurrentTime);
  XTestFakeKeyEvent(d, XKeysymToKeycode(d, XK_Control_L), False, CurrentTime);
  XSync(d, False);
  // For WM_HOTKEY wParam carries the id given at registration, here 77.
  EXPECT_TRUE(zu::testkit::PumpUntil([] { return Saw(WM_HOTKEY, [](const MSG& m) { return m.wParam == 77; }); }));
  EXPECT_TRUE(UnregisterHotKey(hwnd, 77));
  // A combination another program of the display holds is refused.
  const KeyCode f3 = XKeysymToKeycode(d, XK_F3);
  // The probe is a separate client, so its passive grab conflicts with one the layer asks for. The
  // XSync after it makes sure the grab exists before RegisterHotKey tries the same combination.
  XGrabKey(d, f3, ControlMask, DefaultRootWindow(d), False, GrabModeAsync, GrabModeAsync);
  XSync(d, False);
  // Cleared first so that the error checked below must come from this RegisterHotKey call and not
  // from an earlier one.
  SetLastError(0);
  EXPECT_FALSE(RegisterHotKey(hwnd, 78, MOD_CONTROL, VK_F3));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_HOTKEY_ALREADY_REGISTERED));
  XUngrabKey(d, f3, ControlMask, DefaultRootWindow(d));
  XSync(d, False);
  // Text the layer's clipboard takes is offered on the display.
  const std::wstring text = L"from \u4e2d layer";
  ASSERT_TRUE(OpenClipboard(hwnd));
  EmptyClipboard();
  // One character more than the text, so the terminating zero is stored too; a CF_UNICODETEXT
  // reader finds the end by it.
  HGLOBAL mem = GlobalAlloc(GMEM_MOVEABLE, (text.size() + 1) * sizeof(wchar_t));
  std::memcpy(GlobalLock(mem), text.c_str(), (text.size() + 1) * sizeof(wchar_t));
  GlobalUnlock(mem);
  // By the Win32 contract a successful call passes the memory to the clipboard, so the test does
  // not free it.
  SetClipboardData(CF_UNICODETEXT, mem);
  CloseClipboard();
  EXPECT_EQ(ReadClipboardText(), std::optional<std::wstring>(text));

  // Moves and hiding made by the program reach the display.
  MoveWindow(hwnd, 300, 200, 200, 100, TRUE);
  EXPECT_TRUE(zu::testkit::PumpUntil([&] {
    // Position and size are compared in one poll, so an intermediate state with just one of them
    // updated does not count. The X position equals the screen position because no window manager
    // puts a frame around the window.
    auto a = attrs();
    return a.x == 300 && a.y == 200 && a.width == 200 && a.height == 100;
  }));
  // Minimising and restoring a visible window (no window manager: it is unmapped meanwhile).
  ShowWindow(hwnd, SW_MINIMIZE);
  EXPECT_TRUE(zu::testkit::PumpUntil([&] { return attrs().map_state != IsViewable; }));
  ShowWindow(hwnd, SW_RESTORE);
  EXPECT_TRUE(zu::testkit::PumpUntil([&] { return attrs().map_state == IsViewable; }));
  ShowWindow(hwnd, SW_HIDE);
  EXPECT_TRUE(zu::testkit::PumpUntil([&] { return attrs().map_state != IsViewable; }));
  // Saved before DestroyWindow, because the id is needed afterwards to ask the server whether the
  // window is gone.
  const ::Window xid = window->xid();
  DestroyWindow(hwnd);
  EXPECT_TRUE(zu::testkit::PumpUntil([&] {
    XWindowAttributes a{};
    return XGetWindowAttributes(d, xid, &a) == 0;
  }));
  // Stops the backend while the session object still exists, so that the missing backend can be
  // checked inside the test.
  StopDisplay();
  EXPECT_EQ(DisplayBackend(), nullptr);
  UnregisterClassW(L"ZuX11Painted", nullptr);
}

// A start that reports failure has to leave neither a backend nor a presenter behind.
TEST(DisplayPresenter, WithoutADisplayNothingStarts) {
  EXPECT_FALSE(StartDisplay(""));
  EXPECT_EQ(DisplayBackend(), nullptr);
  EXPECT_EQ(zu::win::GetPresenter(), nullptr);
}

// Creates and shows the window first and starts the session second, the reverse of the other
// tests. The backend must pick up existing windows when it starts, with their visibility and size.
TEST(DisplayPresenter, WindowsMadeBeforeTheDisplayAreShownToo) {
  ZU_REQUIRE_XVFB(xvfb);
  WNDCLASSEXW wc{};
  wc.lpfnWndProc = &Painted::Proc;
  wc.lpszClassName = L"ZuX11Early";
  RegisterClassExW(&wc);
  HWND hwnd = CreateWindowExW(0, L"ZuX11Early", L"Early", WS_POPUP, 10, 20, 90, 60, nullptr, nullptr, nullptr, nullptr);
  ShowWindow(hwnd, SW_SHOW);
  testing::DisplaySession session(xvfb->name());
  ASSERT_TRUE(session.started());
  auto window = DisplayBackend()->Find(reinterpret_cast<std::uintptr_t>(hwnd));
  ASSERT_NE(window, nullptr);
  testing::Probe probe(xvfb->name());
  EXPECT_TRUE(zu::testkit::PumpUntil([&] {
    XWindowAttributes a{};
    return window->xid() != 0 && XGetWindowAttributes(probe.display(), window->xid(), &a) &&
           a.map_state == IsViewable && a.width == 90 && a.height == 60;
  }));
  DestroyWindow(hwnd);
  UnregisterClassW(L"ZuX11Early", nullptr);
}

// Shows a window of the layer on the shared server and waits until it is viewable.
struct ShownWindow {
  HWND hwnd = nullptr;
  std::shared_ptr<TopWindow> window;

  // Needs a started session, since the backend is dereferenced at the end. It does not wait for
  // mapping; callers poll Viewable for that.
  ShownWindow(const wchar_t* className, int x, int y) {
    WNDCLASSEXW wc{};
    wc.lpfnWndProc = &Painted::Proc;
    wc.lpszClassName = className;
    RegisterClassExW(&wc);
    hwnd = CreateWindowExW(0, className, L"", WS_POPUP, x, y, 240, 160, nullptr, nullptr, nullptr, nullptr);
    ShowWindow(hwnd, SW_SHOW);
    window = DisplayBackend()->Find(reinterpret_cast<std::uintptr_t>(hwnd));
  }
  // A test may already have destroyed the window in order to unregister its class, hence the
  // check.
  ~ShownWindow() {
    if (IsWindow(hwnd)) DestroyWindow(hwnd);
  }
  // An id of 0 counts as not viewable, so this can be polled from the moment the window is
  // created.
  bool Viewable(Display* d) const {
    XWindowAttributes a{};
    return window != nullptr && window->xid() != 0 && XGetWindowAttributes(d, window->xid(), &a) &&
           a.map_state == IsViewable;
  }
};

// The cursor the server shows at the pointer.
std::vector<unsigned long> CursorImage(Display* d) {
  XFixesCursorImage* image = XFixesGetCursorImage(d);
  if (image == nullptr) return {};
  std::vector<unsigned long> out{image->width, image->height, image->xhot, image->yhot};
  out.insert(out.end(), image->pixels, image->pixels + image->width * image->height);
  XFree(image);
  return out;
}

TEST(DisplayPresenter, CaptureKeepsThePointerAndCursorShapesReachTheDisplay) {
  ZU_REQUIRE_XVFB(xvfb);
  testing::DisplaySession session(xvfb->name());
  ASSERT_TRUE(session.started());
  testing::Probe probe(xvfb->name());
  Display* d = probe.display();
  ShownWindow shown(L"ZuX11Capture", 100, 100);
  ASSERT_TRUE(zu::testkit::PumpUntil([&] { return shown.Viewable(d); }));

  // With the capture, the pointer outside the window still moves over it.
  auto grabbedByUs = [&] {
    const int status = XGrabPointer(d, DefaultRootWindow(d), False, PointerMotionMask, GrabModeAsync, GrabModeAsync,
                                    None, None, CurrentTime);
    if (status == GrabSuccess) XUngrabPointer(d, CurrentTime);
    XSync(d, False);
    return status == AlreadyGrabbed;
  };
  // The grab is taken on the display's own thread: the pointer moves outside until the
  // window hears it (each move a new place, since a move to the same place is no event).
  SetCapture(shown.hwnd);
  Painted::seen.clear();
  int step = 0;
  EXPECT_TRUE(zu::testkit::PumpUntil([&] {
    // Alternates between x 40 and 41. Relative to the window at 100,100 that is -60 or -59, with y
    // at 30 - 100 = -70; negative coordinates can reach the window only through the capture.
    XTestFakeMotionEvent(d, -1, 40 + (step++ % 2), 30, CurrentTime);
    XSync(d, False);
    return Saw(WM_MOUSEMOVE, [](const MSG& m) {
      return (GET_X_LPARAM(m.lParam) == -60 || GET_X_LPARAM(m.lParam) == -59) && GET_Y_LPARAM(m.lParam) == -70;
    });
  }));
  EXPECT_TRUE(grabbedByUs());
  ReleaseCapture();
  EXPECT_TRUE(zu::testkit::PumpUntil([&] { return !grabbedByUs(); }));

  // The shape the thread sets is the one shown over the window.
  ::Window reference = XCreateSimpleWindow(d, DefaultRootWindow(d), 600, 400, 50, 50, 0, 0, 0);
  XDefineCursor(d, reference, XCreateFontCursor(d, XC_hand2));
  XMapRaised(d, reference);
  XSync(d, False);
  std::vector<unsigned long> hand;
  // The window may not be mapped at the first try, so the cursor is accepted only when
  // XQueryPointer names the reference as the child under the pointer.
  ASSERT_TRUE(probe.Until([&] {
    XTestFakeMotionEvent(d, -1, 620, 420, CurrentTime);
    XSync(d, False);
    ::Window root, child;
    int rx, ry, wx, wy;
    unsigned mask;
    XQueryPointer(d, DefaultRootWindow(d), &root, &child, &rx, &ry, &wx, &wy, &mask);
    hand = CursorImage(d);
    return child == reference && !hand.empty();
  }));
  XTestFakeMotionEvent(d, -1, 200, 150, CurrentTime);
  XSync(d, False);
  // Waits until the layer itself knows the new pointer position, 100,50 inside the window, before
  // cursor shapes are compared.
  ASSERT_TRUE(zu::testkit::PumpUntil([] {
    POINT pt{};
    GetCursorPos(&pt);
    return pt.x == 200 && pt.y == 150;
  }));
  // Makes the next check meaningful: if the hand were already showing, SetCursor could not be seen
  // to have any effect.
  EXPECT_NE(CursorImage(d), hand);
  SetCursor(LoadCursorW(nullptr, IDC_HAND));
  EXPECT_TRUE(zu::testkit::PumpUntil([&] { return CursorImage(d) == hand; }));
  SetCursor(LoadCursorW(nullptr, IDC_ARROW));
  EXPECT_TRUE(zu::testkit::PumpUntil([&] { return CursorImage(d) != hand; }));

  XDestroyWindow(d, reference);
  XSync(d, False);
  DestroyWindow(shown.hwnd);
  UnregisterClassW(L"ZuX11Capture", nullptr);
}

TEST(DisplayPresenter, ComposedTextIsTheResultStringAndFocusCanGoToAnotherProgram) {
  ZU_REQUIRE_XVFB(xvfb);
  testing::Probe probe(xvfb->name());
  Display* d = probe.display();
  // A dead key on a spare key code, in place before the backend reads the keyboard map.
  int minCode = 0, maxCode = 0, perCode = 0;
  XDisplayKeycodes(d, &minCode, &maxCode);
  KeySym* map = XGetKeyboardMapping(d, static_cast<KeyCode>(minCode), maxCode - minCode + 1, &perCode);
  int spare = 0;
  // Searches from the highest code down for one with no keysym in any column. The table holds
  // perCode entries per key code, starting at minCode, so column i of a code is at (code -
  // minCode) * perCode + i.
  for (int code = maxCode; code >= minCode && spare == 0; --code) {
    bool empty = true;
    for (int i = 0; i < perCode; ++i) empty &= map[(code - minCode) * perCode + i] == NoSymbol;
    if (empty) spare = code;
  }
  XFree(map);
  ASSERT_NE(spare, 0);
  KeySym dead = XK_dead_acute;
  XChangeKeyboardMapping(d, spare, 1, &dead, 1);
  XSync(d, False);

  testing::DisplaySession session(xvfb->name());
  ASSERT_TRUE(session.started());
  ShownWindow shown(L"ZuX11Compose", 100, 100);
  // Key events go to the window with the X focus, so typing has to wait until the server reports
  // this window as focused.
  ASSERT_TRUE(zu::testkit::PumpUntil([&] {
    ::Window focus = None;
    int revert = 0;
    XGetInputFocus(d, &focus, &revert);
    return shown.Viewable(d) && focus == shown.window->xid();
  }));
  SetFocus(shown.hwnd);

  // dead_acute then e: the input method commits "é", read as the composition's result.
  Painted::seen.clear();
  // Each key is pressed and released in turn; the dead key types nothing by itself and changes the
  // e that follows.
  for (KeyCode code : {static_cast<KeyCode>(spare), XKeysymToKeycode(d, XK_e)}) {
    XTestFakeKeyEvent(d, code, True, CurrentTime);
    XTestFakeKeyEvent(d, code, False, CurrentTime);
  }
  XSync(d, False);
  EXPECT_TRUE(zu::testkit::PumpUntil([] { return Saw(WM_CHAR, [](const MSG& m) { return m.wParam == 0xe9; }); }));
  EXPECT_TRUE(Saw(WM_IME_COMPOSITION, [](const MSG& m) { return (m.lParam & GCS_RESULTSTR) != 0; }));
  HIMC context = ImmGetContext(shown.hwnd);
  wchar_t result[4] = {};
  // The length comes back in bytes, not characters: one character gives sizeof(wchar_t).
  EXPECT_EQ(ImmGetCompositionStringW(context, GCS_RESULTSTR, result, sizeof result),
            static_cast<LONG>(sizeof(wchar_t)));
  EXPECT_EQ(result[0], L'\u00e9');
  ImmReleaseContext(shown.hwnd, context);

  // Another program takes the keyboard: the window is deactivated and loses its focus.
  ::Window other = XCreateSimpleWindow(d, DefaultRootWindow(d), 700, 500, 40, 40, 0, 0, 0);
  XMapRaised(d, other);
  XSync(d, False);
  Painted::seen.clear();
  // XSetInputFocus on a window that is not viewable is a BadMatch error, so the focus is set once
  // the server has mapped it.
  ASSERT_TRUE(probe.Until([&] {
    XWindowAttributes a{};
    XGetWindowAttributes(d, other, &a);
    if (a.map_state != IsViewable) return false;
    XSetInputFocus(d, other, RevertToParent, CurrentTime);
    XSync(d, False);
    return true;
  }));
  EXPECT_TRUE(zu::testkit::PumpUntil([] {
    return Saw(WM_ACTIVATE, [](const MSG& m) { return LOWORD(m.wParam) == WA_INACTIVE; }) && Saw(WM_KILLFOCUS);
  }));
  EXPECT_EQ(GetActiveWindow(), nullptr);
  // A click brings it back.
  XTestFakeMotionEvent(d, -1, 150, 180, CurrentTime);
  // The point lies inside the shown window, at 50,80, and clear of the other one at 700,500.
  XTestFakeButtonEvent(d, 1, True, CurrentTime);
  XTestFakeButtonEvent(d, 1, False, CurrentTime);
  XSync(d, False);
  EXPECT_TRUE(zu::testkit::PumpUntil([&] {
    return GetActiveWindow() == shown.hwnd &&
           Saw(WM_ACTIVATE, [](const MSG& m) { return LOWORD(m.wParam) != WA_INACTIVE; });
  }));

  XDestroyWindow(d, other);
  // The server is shared with other tests, so the spare key code is emptied again.
  KeySym none = NoSymbol;
  XChangeKeyboardMapping(d, spare, 1, &none, 1);
  XSync(d, False);
  DestroyWindow(shown.hwnd);
  UnregisterClassW(L"ZuX11Compose", nullptr);
}

// What a key types comes from the layout the server holds: a layout whose shifted 3 is "§" says so,
// and without a display the layer answers as a US keyboard does.
TEST(DisplayPresenter, WhatAKeyTypesFollowsTheDisplaysKeyboardLayout) {
  // Asks for the text of one key with a made-up key state, where 0x80 marks Shift as held.
  // ToUnicode can return a negative count for a dead key; that is treated as no text.
  auto typed = [](UINT vk, bool shift) {
    BYTE state[256] = {};
    if (shift) state[VK_SHIFT] = 0x80;
    wchar_t text[4] = {};
    const int n = ToUnicode(vk, 0, state, text, 4, 0);
    return std::wstring(text, text + std::max(n, 0));
  };
  EXPECT_EQ(typed('3', true), L"#");  // no display yet
  EXPECT_EQ(typed(0xBA, false), L";");
  ZU_REQUIRE_XVFB(xvfb);
  testing::DisplaySession session(xvfb->name());
  ASSERT_TRUE(session.started());
  testing::Probe probe(xvfb->name());
  Display* d = probe.display();
  const KeyCode three = XKeysymToKeycode(d, XK_3);
  ASSERT_NE(three, 0);
  int perCode = 0;
  KeySym* old = XGetKeyboardMapping(d, three, 1, &perCode);
  ASSERT_NE(old, nullptr);
  // Copied because Xlib's array is freed right away, and the old keysyms are needed both to build
  // the changed row and to restore it.
  std::vector<KeySym> saved(old, old + perCode);
  XFree(old);
  struct Restore {
    Display* d;
    KeyCode code;
    std::vector<KeySym>& keys;
    // Runs on an early return from a failed ASSERT as well. The object is declared after the probe
    // and the saved keys, so it is destroyed before them and can still use both.
    ~Restore() {
      XChangeKeyboardMapping(d, code, static_cast<int>(keys.size()), keys.data(), 1);
      XSync(d, False);
    }
  } restore{d, three, saved};
  EXPECT_EQ(typed('3', true), L"#");
  std::vector<KeySym> changed = saved;
  ASSERT_GE(changed.size(), 2u);
  // Column 0 is the plain key and column 1 the shifted one. Changing just this entry is why an
  // unshifted 3 must still type "3" below.
  changed[1] = XK_section;
  XChangeKeyboardMapping(d, three, static_cast<int>(changed.size()), changed.data(), 1);
  XSync(d, False);
  // The layer learns of the new mapping from the server some time later, so the answer is polled.
  EXPECT_TRUE(zu::testkit::WaitUntil([&] { return typed('3', true) == L"§"; }, 5));
  EXPECT_EQ(typed('3', false), L"3");
  EXPECT_EQ(typed('Q', false), L"q");
  EXPECT_EQ(typed(VK_NUMPAD0 + 7, false), L"7");
}

}  // namespace
}  // namespace zu::x11
