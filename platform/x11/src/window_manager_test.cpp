#include <gtest/gtest.h>

#include <X11/Xatom.h>
#include <X11/extensions/XTest.h>

#include <algorithm>
#include <memory>

#include "duilib/Core/UIManager.h"
#include "duilib/Window/UIWindow.h"
#include "wait_until.h"
#include "win/window.h"
#include "x11/backend.h"
#include "x11/display.h"
#include "xvfb_server.h"

namespace zu::x11 {
namespace {

using testing::Probe;
using testing::RecordingSink;

// With a window manager the requests become hints it acts on; these are the ones it honours.
TEST(WindowManager, HonoursPositionStatesTopmostActivationAndCaptionDrags) {
  std::string why;
  auto server = testing::XvfbServer::Start(&why);
  if (server == nullptr) GTEST_SKIP() << why;
  auto wm = testing::WindowManager::Start(server->name(), &why);
  if (wm == nullptr) GTEST_SKIP() << why;
  RecordingSink sink;
  auto backend = Backend::Open(sink, server->name().c_str());
  ASSERT_NE(backend, nullptr);
  Probe probe(server->name());
  Display* d = probe.display();
  const ::Window root = DefaultRootWindow(d);

  WindowSpec spec;
  spec.key = 1;
  spec.rect = {200, 150, 300, 200};
  auto window = backend->CreateWindow(spec);
  window->Show(ShowState::Normal, true);
  auto onScreen = [&] {
    XWindowAttributes a{};
    if (window->xid() == 0 || !XGetWindowAttributes(d, window->xid(), &a) || a.map_state != IsViewable) return Rect{};
    int x = 0, y = 0;
    ::Window child;
    XTranslateCoordinates(d, window->xid(), root, 0, 0, &x, &y, &child);
    return Rect{x, y, a.width, a.height};
  };
  // Inside the manager's frame the window still sits where it was asked to.
  EXPECT_TRUE(probe.Until([&] { return onScreen() == spec.rect; })) << [&] {
    XWindowAttributes a{};
    XGetWindowAttributes(d, window->xid(), &a);
    int x = 0, y = 0;
    ::Window child;
    XTranslateCoordinates(d, window->xid(), root, 0, 0, &x, &y, &child);
    return std::to_string(a.map_state) + " " + std::to_string(x) + "," + std::to_string(y) + " " +
           std::to_string(a.width) + "x" + std::to_string(a.height);
  }();
  EXPECT_TRUE(sink.WaitUntil([&] {
    auto a = sink.Activations();
    return std::find(a.begin(), a.end(), true) != a.end();
  }));

  window->Show(ShowState::Maximized, true);
  EXPECT_TRUE(sink.WaitUntil([&] { return !sink.Moves().empty() && sink.Moves().back() == Rect{0, 0, 1280, 800}; }));
  window->Show(ShowState::Normal, true);
  EXPECT_TRUE(sink.WaitUntil([&] { return !sink.Moves().empty() && sink.Moves().back() == spec.rect; }));

  // The user minimises it (as a task bar would ask).
  XIconifyWindow(d, window->xid(), DefaultScreen(d));
  XSync(d, False);
  EXPECT_TRUE(sink.WaitUntil([&] {
    auto s = sink.States();
    return std::find(s.begin(), s.end(), ShowState::Minimized) != s.end();
  }));
  window->Show(ShowState::Normal, true);
  EXPECT_TRUE(probe.Until([&] { return onScreen() == spec.rect; }));

  window->SetTopmost(true);
  EXPECT_TRUE(probe.Until([&] {
    Atom type;
    int format;
    unsigned long count, after;
    unsigned char* data = nullptr;
    bool above = false;
    if (XGetWindowProperty(d, window->xid(), XInternAtom(d, "_NET_WM_STATE", False), 0, 32, False, XA_ATOM, &type,
                           &format, &count, &after, &data) == Success &&
        data != nullptr) {
      auto* atoms = reinterpret_cast<Atom*>(data);
      above = std::find(atoms, atoms + count, XInternAtom(d, "_NET_WM_STATE_ABOVE", False)) != atoms + count;
    }
    if (data != nullptr) XFree(data);
    return above;
  }));

  // A press on the skin's caption hands the move to the manager.
  sink.SetHit({200, 150, 300, 30}, HTCAPTION);
  XTestFakeMotionEvent(d, -1, 250, 160, CurrentTime);
  XTestFakeButtonEvent(d, 1, True, CurrentTime);
  XSync(d, False);
  probe.Until([] { return false; }, 200);
  for (int step = 1; step <= 5; ++step) {
    XTestFakeMotionEvent(d, -1, 250 + step * 10, 160 + step * 8, CurrentTime);
    XSync(d, False);
    probe.Until([] { return false; }, 30);
  }
  XTestFakeButtonEvent(d, 1, False, CurrentTime);
  XSync(d, False);
  EXPECT_TRUE(sink.WaitUntil([&] {
    return !sink.Moves().empty() && sink.Moves().back() == Rect{250, 190, 300, 200};
  })) << (sink.Moves().empty() ? Rect{} : sink.Moves().back()).x;
  backend.reset();
}

// A quick double click on the caption, read by the program only after the button is up again: no move is
// handed to the manager for it (which would start one and take the second click), and the double click
// arrives.
TEST(WindowManager, AQuickDoubleClickOnTheCaptionIsNoMove) {
  std::string why;
  auto server = testing::XvfbServer::Start(&why);
  if (server == nullptr) GTEST_SKIP() << why;
  auto wm = testing::WindowManager::Start(server->name(), &why);
  if (wm == nullptr) GTEST_SKIP() << why;
  RecordingSink sink;
  auto backend = Backend::Open(sink, server->name().c_str());
  ASSERT_NE(backend, nullptr);
  Probe probe(server->name());
  Display* d = probe.display();
  WindowSpec spec;
  spec.key = 3;
  spec.rect = {200, 150, 300, 200};
  auto window = backend->CreateWindow(spec);
  window->Show(ShowState::Normal, true);
  ASSERT_TRUE(probe.Until([&] {
    XWindowAttributes a{};
    return window->xid() != 0 && XGetWindowAttributes(d, window->xid(), &a) && a.map_state == IsViewable;
  }));
  probe.Until([] { return false; }, 300);  // the manager done with framing it
  sink.SetHit({200, 150, 300, 30}, HTCAPTION);
  XTestFakeMotionEvent(d, -1, 250, 160, CurrentTime);
  XTestFakeButtonEvent(d, 1, True, CurrentTime);
  XTestFakeButtonEvent(d, 1, False, CurrentTime);
  XSync(d, False);
  probe.Until([] { return false; }, 150);  // the program has read the first click meanwhile
  XTestFakeButtonEvent(d, 1, True, CurrentTime);
  XTestFakeButtonEvent(d, 1, False, CurrentTime);
  XSync(d, False);
  EXPECT_TRUE(sink.WaitForMessage(WM_NCLBUTTONDBLCLK, nullptr, 5000));
  backend.reset();
}

// A window of the UI kit (its centring is what dialogs use) that notes each place the layer gives it.
class PlacedKitWindow : public DuiLib::CWindowWnd {
 public:
  explicit PlacedKitWindow(const wchar_t* cls) : cls_(cls) {}
  LPCTSTR GetWindowClassName() const override { return cls_; }
  LRESULT HandleMessage(UINT msg, WPARAM wParam, LPARAM lParam) override {
    if (msg == WM_MOVE) {
      RECT r{};
      GetWindowRect(m_hWnd, &r);
      places.push_back(POINT{r.left, r.top});
    }
    return CWindowWnd::HandleMessage(msg, wParam, lParam);
  }
  std::vector<POINT> places;

 private:
  const wchar_t* cls_;
};

// Xvfb with openbox, the layer's display session on it, and a second client that reads where the server
// put a window.
class ManagedDisplay : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string why;
    server_ = testing::XvfbServer::Start(&why);
    if (server_ == nullptr) GTEST_SKIP() << why;
    wm_ = testing::WindowManager::Start(server_->name(), &why);
    if (wm_ == nullptr) GTEST_SKIP() << why;
    session_ = std::make_unique<testing::DisplaySession>(server_->name());
    ASSERT_TRUE(session_->started());
    probe_ = std::make_unique<Probe>(server_->name());
  }
  Display* display() const { return probe_->display(); }
  // Where the server shows the window (empty while it is not viewable).
  Rect OnScreen(HWND hwnd) const {
    Display* d = display();
    auto window = DisplayBackend()->Find(reinterpret_cast<std::uintptr_t>(hwnd));
    XWindowAttributes a{};
    if (window == nullptr || window->xid() == 0 || !XGetWindowAttributes(d, window->xid(), &a) ||
        a.map_state != IsViewable)
      return Rect{};
    int x = 0, y = 0;
    ::Window child;
    XTranslateCoordinates(d, window->xid(), DefaultRootWindow(d), 0, 0, &x, &y, &child);
    return Rect{x, y, a.width, a.height};
  }
  static Rect InLayer(HWND hwnd) {
    RECT r{};
    GetWindowRect(hwnd, &r);
    return Rect{r.left, r.top, r.right - r.left, r.bottom - r.top};
  }

 private:
  std::unique_ptr<testing::XvfbServer> server_;
  std::unique_ptr<testing::WindowManager> wm_;
  std::unique_ptr<testing::DisplaySession> session_;
  std::unique_ptr<Probe> probe_;
};

// Under a reparenting manager the window answers its map and moves with notices of older places;
// the layer must not take those for moves, or a dialog centred meanwhile lands off its owner.
TEST_F(ManagedDisplay, OwnedWindowsCentreOnTheirOwnersPlaceOnTheScreen) {
  Display* d = display();
  auto onScreen = [this](HWND hwnd) { return OnScreen(hwnd); };
  auto inLayer = [](HWND hwnd) { return InLayer(hwnd); };
  // As the client's pages come up: made visible at the corner, sized from the skin, then centred.
  PlacedKitWindow main(L"ZuX11Main");
  ASSERT_NE(main.Create(nullptr, L"Main", WS_VISIBLE | WS_CAPTION | WS_THICKFRAME, 0, 0, 0, 0, 0), nullptr);
  SetWindowPos(main, nullptr, 0, 0, 1200, 760, SWP_NOZORDER | SWP_NOMOVE);
  main.ShowWindow(true);
  main.CenterWindow();
  const Rect centred{40, 20, 1200, 760};
  ASSERT_EQ(inLayer(main), centred);
  main.places.clear();
  ASSERT_TRUE(zu::testkit::PumpUntil([&] { return onScreen(main) == centred; }));
  // The manager's late notices have been read once a round trip through the server is done.
  XSync(d, False);
  zu::testkit::PumpUntil([] { return false; }, 0.3);
  EXPECT_EQ(inLayer(main), centred);
  for (const POINT& p : main.places) EXPECT_TRUE(p.x == 40 && p.y == 20) << p.x << "," << p.y;

  PlacedKitWindow dialog(L"ZuX11Dialog");
  ASSERT_NE(dialog.Create(main, L"Dialog", WS_POPUP, 0, 0, 0, 480, 400), nullptr);
  dialog.CenterWindow();
  dialog.ShowWindow(true);
  const Rect over{400, 200, 480, 400};
  EXPECT_TRUE(zu::testkit::PumpUntil([&] { return onScreen(dialog) == over && inLayer(dialog) == over; }))
      << onScreen(dialog).x << "," << onScreen(dialog).y;
  DestroyWindow(dialog);
  DestroyWindow(main);
  zu::testkit::PumpUntil([] { return false; }, 0.05);
}

// An owned tool pop-up with a tooltip on its button, as the play window's bars are.
class TippedPopup : public DuiLib::WindowImplBase {
 public:
  LPCTSTR GetWindowClassName() const override { return L"ZuX11TippedPopup"; }
  DuiLib::CDuiString GetSkinFile() override {
    return L"<Window size=\"200,80\"><VerticalLayout bkcolor=\"#FF3366CC\">"
           L"<Button name=\"add\" text=\"Add\" height=\"40\" tooltip=\"Adds a key\" bkcolor=\"#FF22AA22\" />"
           L"</VerticalLayout></Window>";
  }
  void Notify(DuiLib::TNotifyUI& msg) override {
    if (msg.sType == L"click" && msg.pSender != nullptr) clicked.push_back(msg.pSender->GetName().GetData());
    WindowImplBase::Notify(msg);
  }
  HWND ToolTip() const { return m_pm.GetToolTipWindow(); }
  std::vector<std::wstring> clicked;
};

// The tooltip sits beside the pointer over its control, takes no focus, and the press that follows
// a resting pointer still clicks the control under it.
TEST_F(ManagedDisplay, ToolTipOfAnOwnedPopupShowsBesideItsControlAndKeepsTheClick) {
  Display* d = display();
  auto onScreen = [this](HWND hwnd) { return OnScreen(hwnd); };
  auto inLayer = [](HWND hwnd) { return InLayer(hwnd); };
  PlacedKitWindow main(L"ZuX11TipMain");
  ASSERT_NE(main.Create(nullptr, L"Main", WS_CAPTION | WS_THICKFRAME, 0, 100, 100, 800, 600), nullptr);
  main.ShowWindow(true);
  ASSERT_TRUE(zu::testkit::PumpUntil([&] { return onScreen(main) == inLayer(main); }));

  // Made at the corner, then placed over its owner on top and shown without activation.
  TippedPopup popup;
  ASSERT_NE(popup.Create(main, L"Popup", WS_POPUP, WS_EX_TOOLWINDOW, 0, 0, 200, 80), nullptr);
  const Rect place{500, 300, 200, 80};
  SetWindowPos(popup, HWND_TOPMOST, place.x, place.y, place.width, place.height, SWP_NOACTIVATE);
  popup.ShowWindow(true, false);
  ASSERT_TRUE(zu::testkit::PumpUntil([&] { return onScreen(popup) == place; })) << onScreen(popup).x;
  XSync(d, False);
  zu::testkit::PumpUntil([] { return false; }, 0.3);
  EXPECT_EQ(inLayer(popup), place) << inLayer(popup).x << "," << inLayer(popup).y;

  ::Window focusBefore = 0;
  int revert = 0;
  XGetInputFocus(d, &focusBefore, &revert);
  XTestFakeMotionEvent(d, -1, 540, 310, CurrentTime);
  XSync(d, False);
  ASSERT_TRUE(zu::testkit::PumpUntil([&] { return popup.ToolTip() != nullptr; }));
  HWND tip = popup.ToolTip();
  ASSERT_TRUE(zu::testkit::PumpUntil([&] { return onScreen(tip).width > 0; }));
  const Rect shown = onScreen(tip);
  EXPECT_EQ(shown.x, 540);
  EXPECT_GE(shown.y, 310);
  EXPECT_LT(shown.y, 360);
  EXPECT_EQ(inLayer(tip).x, shown.x);
  auto tipWindow = DisplayBackend()->Find(reinterpret_cast<std::uintptr_t>(tip));
  ASSERT_NE(tipWindow, nullptr);
  XWindowAttributes attrs{};
  ASSERT_TRUE(XGetWindowAttributes(d, tipWindow->xid(), &attrs));
  EXPECT_TRUE(attrs.override_redirect) << "the window manager would place and focus it";
  ::Window focusNow = 0;
  XGetInputFocus(d, &focusNow, &revert);
  EXPECT_EQ(focusNow, focusBefore);

  XTestFakeButtonEvent(d, 1, True, CurrentTime);
  XSync(d, False);
  zu::testkit::PumpUntil([] { return false; }, 0.1);
  XTestFakeButtonEvent(d, 1, False, CurrentTime);
  XSync(d, False);
  EXPECT_TRUE(zu::testkit::PumpUntil([&] { return !popup.clicked.empty(); }));
  EXPECT_TRUE(zu::testkit::PumpUntil([&] { return popup.ToolTip() == nullptr && onScreen(tip).width == 0; }));
  DestroyWindow(popup);
  DestroyWindow(main);
  zu::testkit::PumpUntil([] { return false; }, 0.05);
}

}  // namespace
}  // namespace zu::x11
