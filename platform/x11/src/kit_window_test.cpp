/*
 * Runs skinned windows of the kit on a virtual X display and checks them from outside: pixels are
 * read back from the server, and clicks, keys and drags are sent through XTest. After each batch
 * of input the tests sync with the server and then pump messages until the expected state appears,
 * because the effect comes later and through the message loop. The first test takes one window
 * through painting, clicking, typing and moving. The second shows a window of this program's kit
 * beside one made by a second copy of the kit and checks that both get painted.
 */
#include <gtest/gtest.h>

#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

#include <chrono>
#include <thread>

#include "duilib/Control/UIEdit.h"
#include "duilib/Core/UIManager.h"
#include "duilib/Window/UIWindow.h"
#include "x11/backend.h"
#include "x11/display.h"
#include "xvfb_server.h"
#include "wait_until.h"

// Entry points of the second copy of the kit, declared by hand with C linkage. The window's
// position is given by the caller, and ZuSecondKitOwns tells whether that copy knows a window.
extern "C" HWND ZuSecondKitShowWindow(int x, int y);
extern "C" bool ZuSecondKitOwns(HWND hwnd);

namespace zu::x11 {
namespace {

// A skinned window: a button over an edit, caption along the top.
class KitWindow : public DuiLib::WindowImplBase {
 public:
  LPCTSTR GetWindowClassName() const override { return L"ZuX11KitWindow"; }
  // The tests rely on these sizes. From the top, the caption strip takes y 0 to 24, the button 24
  // to 64 and the edit 64 to 94, and the layout's own blue shows below. Colours are written as
  // alpha, red, green, blue.
  DuiLib::CDuiString GetSkinFile() override {
    return L"<Window size=\"240,160\" caption=\"0,0,0,24\">"
           L"<VerticalLayout bkcolor=\"#FF3366CC\">"
           L"<Control height=\"24\" bkcolor=\"#FFFF8000\" />"
           L"<Button name=\"ok\" text=\"OK\" height=\"40\" bkcolor=\"#FF22AA22\" />"
           L"<Edit name=\"input\" height=\"30\" bkcolor=\"#FFFFFFFF\" />"
           L"</VerticalLayout></Window>";
  }
  // Records the name of each clicked control and then passes the notification on, so the base
  // class still does its own handling.
  void Notify(DuiLib::TNotifyUI& msg) override {
    if (msg.sType == L"click" && msg.pSender != nullptr)
      clicked.push_back(std::wstring(msg.pSender->GetName().GetData()));
    WindowImplBase::Notify(msg);
  }
  LRESULT HandleMessage(UINT msg, WPARAM wParam, LPARAM lParam) override {
    // Marks the start of a window drag, which the first test must see before it moves the pointer.
    if (msg == WM_ENTERSIZEMOVE) moving = true;
    return WindowImplBase::HandleMessage(msg, wParam, lParam);
  }
  std::vector<std::wstring> clicked;
  bool moving = false;
};

TEST(KitOnDisplay, SkinnedWindowShowsItsCanvasAndItsControlsGetClicksAndText) {
  ZU_REQUIRE_XVFB(xvfb);
  testing::DisplaySession session(xvfb->name());
  ASSERT_TRUE(session.started());
  KitWindow kit;
  // The position 300,200 and the size 240 by 160 are repeated in the pointer coordinates and image
  // sizes below, so they have to change together.
  ASSERT_NE(kit.Create(nullptr, L"Kit", WS_POPUP, 0, 300, 200, 240, 160), nullptr);
  kit.ShowWindow(true);
  auto window = DisplayBackend()->Find(reinterpret_cast<std::uintptr_t>(kit.GetHWND()));
  ASSERT_NE(window, nullptr);
  testing::Probe probe(xvfb->name());
  Display* d = probe.display();
  // Waits for the size as well as for mapping, since reading a 240 by 160 image from a smaller
  // window would be an X error.
  auto viewable = [&] {
    XWindowAttributes a{};
    return window->xid() != 0 && XGetWindowAttributes(d, window->xid(), &a) && a.map_state == IsViewable &&
           a.width == 240 && a.height == 160;
  };
  ASSERT_TRUE(zu::testkit::PumpUntil(viewable));

  // What the server shows is the kit's off-screen canvas, pixel for pixel.
  auto& pm = kit.GetPaintManager();
  // Reads the canvas anew on each call, so the same check serves again after the typed text has
  // changed it. Comparison stops at the first difference and ignores the top byte of each pixel.
  auto sameAsCanvas = [&] {
    DuiLib::CCanvas* canvas = pm.GetCanvas();
    if (canvas == nullptr) return false;
    XImage* image = XGetImage(d, window->xid(), 0, 0, 240, 160, AllPlanes, ZPixmap);
    if (image == nullptr) return false;
    bool same = true;
    for (int y = 0; y < 160 && same; ++y) {
      const auto* row = reinterpret_cast<const std::uint32_t*>(canvas->GetPixels() + y * canvas->GetStride());
      for (int x = 0; x < 240 && same; ++x) same = (XGetPixel(image, x, y) & 0xffffff) == (row[x] & 0xffffff);
    }
    XDestroyImage(image);
    return same;
  };
  EXPECT_TRUE(zu::testkit::PumpUntil(sameAsCanvas));

  const RECT ok = pm.FindControl(L"ok")->GetPos();
  // The control's centre is relative to the window and is moved by the window's origin. By the
  // skin the button's centre is 120,44, which makes 420,244 on the screen.
  XTestFakeMotionEvent(d, -1, 300 + (ok.left + ok.right) / 2, 200 + (ok.top + ok.bottom) / 2, CurrentTime);
  XTestFakeButtonEvent(d, 1, True, CurrentTime);
  XTestFakeButtonEvent(d, 1, False, CurrentTime);
  XSync(d, False);
  // Compares the whole list, so a click reported twice or under another name fails too.
  EXPECT_TRUE(zu::testkit::PumpUntil([&] { return kit.clicked == std::vector<std::wstring>{L"ok"}; }));

  auto* edit = static_cast<DuiLib::CEditUI*>(pm.FindControl(L"input"));
  ASSERT_NE(edit, nullptr);
  const RECT er = edit->GetPos();
  // The click puts the keyboard focus into the edit; the keys that follow go to the focused
  // control.
  XTestFakeMotionEvent(d, -1, 300 + (er.left + er.right) / 2, 200 + (er.top + er.bottom) / 2, CurrentTime);
  XTestFakeButtonEvent(d, 1, True, CurrentTime);
  XTestFakeButtonEvent(d, 1, False, CurrentTime);
  for (KeySym sym : {XK_h, XK_i}) {
    XTestFakeKeyEvent(d, XKeysymToKeycode(d, sym), True, CurrentTime);
    XTestFakeKeyEvent(d, XKeysymToKeycode(d, sym), False, CurrentTime);
  }
  // Input is sent on the probe's display, so it has to be carried out by the server before pumping
  // can show any effect.
  XSync(d, False);
  EXPECT_TRUE(zu::testkit::PumpUntil([&] { return std::wstring(edit->GetText().GetData()) == L"hi"; }))
      << std::string(edit->GetText().GetData(), edit->GetText().GetData() + edit->GetText().GetLength());
  // The typed text is on the screen too.
  EXPECT_TRUE(zu::testkit::PumpUntil(sameAsCanvas));

  // The caption moves the window.
  XTestFakeMotionEvent(d, -1, 310, 205, CurrentTime);
  // 310,205 is the point 10,5 of the window, inside the 24 pixel caption. The button stays down
  // until the drag has begun; a move and release sent at once could be over before the window
  // starts to follow the pointer.
  XTestFakeButtonEvent(d, 1, True, CurrentTime);
  XSync(d, False);
  EXPECT_TRUE(zu::testkit::PumpUntil([&] { return kit.moving; }));
  // The pointer goes 50 right and 40 down, so the window's origin must go from 300,200 to 350,240.
  XTestFakeMotionEvent(d, -1, 360, 245, CurrentTime);
  XTestFakeButtonEvent(d, 1, False, CurrentTime);
  XSync(d, False);
  EXPECT_TRUE(zu::testkit::PumpUntil([&] {
    RECT r{};
    GetWindowRect(kit.GetHWND(), &r);
    return r.left == 350 && r.top == 240;
  }));
  DestroyWindow(kit.GetHWND());
  // The condition is never true, so this just pumps for a short while and lets the messages of the
  // destruction be handled before the display session ends.
  zu::testkit::PumpUntil([] { return false; }, 0.05);
}

TEST(KitOnDisplay, AWindowOfAnotherCopyOfTheKitIsPaintedToo) {
  ZU_REQUIRE_XVFB(xvfb);
  testing::DisplaySession session(xvfb->name());
  ASSERT_TRUE(session.started());
  KitWindow ours;
  ASSERT_NE(ours.Create(nullptr, L"Ours", WS_POPUP, 0, 20, 20, 240, 160), nullptr);
  ours.ShowWindow(true);
  // Placed well away from the window at 20,20, so neither covers the other when pixels are read.
  HWND theirs = ZuSecondKitShowWindow(400, 300);
  ASSERT_NE(theirs, nullptr);
  // The library's kit paints it; this program's kit knows nothing of it.
  EXPECT_TRUE(ZuSecondKitOwns(theirs));
  // Each copy keeps its own record of windows, so a lookup in this one must come back empty for
  // the other's window, and the other way round below.
  EXPECT_EQ(DuiLib::CPaintManagerUI::FromWindow(theirs), nullptr);
  EXPECT_FALSE(ZuSecondKitOwns(ours.GetHWND()));

  testing::Probe probe(xvfb->name());
  Display* d = probe.display();
  // Pixels of a window as another program sees them on the screen.
  auto shows = [&](HWND hwnd, const std::vector<std::pair<POINT, unsigned long>>& expected) {
    auto window = DisplayBackend()->Find(reinterpret_cast<std::uintptr_t>(hwnd));
    XWindowAttributes a{};
    // Any of these can still be the case in the first rounds of polling, and means "not yet" and
    // not a failure.
    if (window == nullptr || window->xid() == 0 || !XGetWindowAttributes(d, window->xid(), &a) ||
        a.map_state != IsViewable) {
      return false;
    }
    XImage* image = XGetImage(d, window->xid(), 0, 0, a.width, a.height, AllPlanes, ZPixmap);
    if (image == nullptr) return false;
    bool same = true;
    for (const auto& [pt, rgb] : expected) same = same && (XGetPixel(image, pt.x, pt.y) & 0xffffff) == rgb;
    XDestroyImage(image);
    return same;
  };
  // The point 10,10 is in the orange strip and 100,80 on the green of the other copy's window.
  EXPECT_TRUE(zu::testkit::PumpUntil([&] { return shows(theirs, {{{10, 10}, 0xff8000}, {{100, 80}, 0x22aa22}}); }));
  EXPECT_TRUE(zu::testkit::PumpUntil([&] {
    // In this program's window 100,100 lies below the edit, which ends at y 94, so the layout's
    // own colour must show.
    return shows(ours.GetHWND(), {{{10, 10}, 0xff8000}, {{100, 100}, 0x3366cc}});
  }));

  DestroyWindow(theirs);
  DestroyWindow(ours.GetHWND());
  zu::testkit::PumpUntil([] { return false; }, 0.05);
}

}  // namespace
}  // namespace zu::x11
