#include <gtest/gtest.h>

#include <X11/Xatom.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "win/shell.h"
#include "win/window.h"
#include "x11/backend.h"
#include "x11/display.h"
#include "x11/drop_target.h"
#include "xvfb_server.h"
#include "wait_until.h"

namespace zu::x11 {
namespace {

TEST(UriList, LocalFilePathsInOrderOthersLeftOut) {
  struct Case {
    const char* list;
    std::vector<std::string> paths;
  };
  const Case cases[] = {
      {"file:///tmp/a.apk\r\nfile:///tmp/b%20c.apk\r\n", {"/tmp/a.apk", "/tmp/b c.apk"}},
      {"file:///tmp/last-without-newline.apk", {"/tmp/last-without-newline.apk"}},
      {"# a comment\nfile://localhost/srv/x\nFILE://box/srv/y\n", {"/srv/x", "/srv/y"}},
      {"file:///tmp/%E4%B8%AD.apk\n", {"/tmp/\xE4\xB8\xAD.apk"}},
      // Other schemes and hosts, broken escapes, a NUL or a non-UTF-8 name: left out.
      {"http://example.com/a.apk\nsmb://box/a\nfile://elsewhere/a\nfile:relative\nfile://\n", {}},
      {"file:///tmp/bad%2\nfile:///tmp/bad%zz\nfile:///tmp/nul%00x\nfile:///tmp/%FF\nfile:///ok\n", {"/ok"}},
      {"", {}},
  };
  for (const Case& c : cases) EXPECT_EQ(FilePathsOfUriList(c.list, "box"), c.paths) << c.list;
}

std::vector<std::wstring> gDropped;

LRESULT DropWindowProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  if (msg == WM_DROPFILES) {
    auto drop = reinterpret_cast<HDROP>(wp);
    const UINT n = DragQueryFileW(drop, 0xFFFFFFFF, nullptr, 0);
    for (UINT i = 0; i < n; ++i) {
      std::wstring name(DragQueryFileW(drop, i, nullptr, 0) + 1, L'\0');
      name.resize(DragQueryFileW(drop, i, name.data(), static_cast<UINT>(name.size())));
      gDropped.push_back(name);
    }
    DragFinish(drop);
    return 0;
  }
  return DefWindowProcW(hwnd, msg, wp, lp);
}

// Another program dragging files: it speaks the source's side of the protocol on a connection of its own.
class DragSource {
 public:
  explicit DragSource(const std::string& display) : d_(XOpenDisplay(display.c_str())) {
    if (d_ == nullptr) return;
    window_ = XCreateSimpleWindow(d_, DefaultRootWindow(d_), 0, 0, 1, 1, 0, 0, 0);
    XSetSelectionOwner(d_, Intern("XdndSelection"), window_, CurrentTime);
    XSync(d_, False);
  }
  ~DragSource() {
    if (d_ == nullptr) return;
    XDestroyWindow(d_, window_);
    XCloseDisplay(d_);
  }
  bool ok() const { return d_ != nullptr; }
  ::Atom Intern(const char* name) { return XInternAtom(d_, name, False); }

  // The protocol version a window announces (0: not a drop target).
  long AwareVersion(::Window target) {
    ::Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    long version = 0;
    if (XGetWindowProperty(d_, target, Intern("XdndAware"), 0, 1, False, XA_ATOM, &type, &format, &count, &after,
                           &data) == Success &&
        data != nullptr && count == 1) {
      version = static_cast<long>(reinterpret_cast<::Atom*>(data)[0]);
    }
    if (data != nullptr) XFree(data);
    return version;
  }

  // Enters `target` offering `type` and moves to a screen point; the target's XdndStatus accept bit
  // (nullopt: no status in time).
  std::optional<bool> EnterAndMove(::Window target, const char* type, int x, int y) {
    Send(target, "XdndEnter", {static_cast<long>(window_), 5L << 24, static_cast<long>(Intern(type)), 0, 0});
    Send(target, "XdndPosition",
         {static_cast<long>(window_), 0, (static_cast<long>(x) << 16) | y, CurrentTime,
          static_cast<long>(Intern("XdndActionCopy"))});
    std::optional<bool> accepted;
    Serve([&](const XEvent& e) {
      if (e.type != ClientMessage || e.xclient.message_type != Intern("XdndStatus")) return false;
      accepted = (e.xclient.data.l[1] & 1) != 0;
      return true;
    });
    return accepted;
  }

  // Drops, hands `uriList` over when asked; the XdndFinished accept bit (nullopt: none in time).
  std::optional<bool> Drop(::Window target, const std::string& uriList) {
    Send(target, "XdndDrop", {static_cast<long>(window_), 0, CurrentTime, 0, 0});
    std::optional<bool> finished;
    Serve([&](const XEvent& e) {
      if (e.type == SelectionRequest) {
        const XSelectionRequestEvent& r = e.xselectionrequest;
        XEvent answer{};
        answer.xselection.type = SelectionNotify;
        answer.xselection.requestor = r.requestor;
        answer.xselection.selection = r.selection;
        answer.xselection.target = r.target;
        answer.xselection.time = r.time;
        answer.xselection.property = None;
        if (r.target == Intern("text/uri-list")) {
          XChangeProperty(d_, r.requestor, r.property, r.target, 8, PropModeReplace,
                          reinterpret_cast<const unsigned char*>(uriList.data()), static_cast<int>(uriList.size()));
          answer.xselection.property = r.property;
        }
        XSendEvent(d_, r.requestor, False, NoEventMask, &answer);
        XFlush(d_);
        return false;
      }
      if (e.type != ClientMessage || e.xclient.message_type != Intern("XdndFinished")) return false;
      finished = (e.xclient.data.l[1] & 1) != 0;
      return true;
    });
    return finished;
  }

 private:
  void Send(::Window target, const char* type, std::vector<long> data) {
    XEvent e{};
    e.xclient.type = ClientMessage;
    e.xclient.window = target;
    e.xclient.message_type = Intern(type);
    e.xclient.format = 32;
    for (std::size_t i = 0; i < data.size() && i < 5; ++i) e.xclient.data.l[i] = data[i];
    XSendEvent(d_, target, False, NoEventMask, &e);
    XFlush(d_);
  }
  // Handles this client's events until done() takes one or the deadline passes.
  void Serve(const std::function<bool(const XEvent&)>& done) {
    zu::testkit::WaitUntil(
        [&] {
          while (XPending(d_) > 0) {
            XEvent e;
            XNextEvent(d_, &e);
            if (done(e)) return true;
          }
          return false;
        },
        10);
  }

  Display* d_ = nullptr;
  ::Window window_ = 0;
};

struct DropWindow {
  DropWindow() {
    WNDCLASSEXW wc{};
    wc.lpfnWndProc = DropWindowProc;
    wc.lpszClassName = L"ZuX11DropTarget";
    RegisterClassExW(&wc);
    hwnd = CreateWindowExW(0, L"ZuX11DropTarget", L"Drop", WS_POPUP, 100, 100, 300, 200, nullptr, nullptr, nullptr,
                           nullptr);
    ShowWindow(hwnd, SW_SHOW);
  }
  ~DropWindow() { DestroyWindow(hwnd); }
  ::Window Xid() const {
    auto window = DisplayBackend()->Find(reinterpret_cast<std::uintptr_t>(hwnd));
    return window ? window->xid() : 0;
  }
  HWND hwnd = nullptr;
};

TEST(DropTarget, FilesDraggedFromAnotherProgramReachTheAcceptingWindowAsDroppedFiles) {
  ZU_REQUIRE_XVFB(xvfb);
  testing::DisplaySession session(xvfb->name());
  ASSERT_TRUE(session.started());
  DragSource source(xvfb->name());
  ASSERT_TRUE(source.ok());
  DropWindow target;
  ASSERT_TRUE(zu::testkit::PumpUntil([&] { return target.Xid() != 0; }));
  const ::Window xid = target.Xid();
  // Sources see only windows that take files.
  ASSERT_TRUE(zu::testkit::WaitUntil([&] { return source.AwareVersion(xid) == 0; }));
  DragAcceptFiles(target.hwnd, TRUE);
  ASSERT_TRUE(zu::testkit::WaitUntil([&] { return source.AwareVersion(xid) == DropTarget::kVersion; }));

  // Plain text is refused; a list of files is taken where the window lies.
  EXPECT_EQ(source.EnterAndMove(xid, "text/plain", 150, 150), std::optional<bool>(false));
  EXPECT_EQ(source.Drop(xid, "ignored"), std::optional<bool>(false));
  EXPECT_EQ(source.EnterAndMove(xid, "text/uri-list", 150, 150), std::optional<bool>(true));
  gDropped.clear();
  EXPECT_EQ(source.Drop(xid, "file:///tmp/app%20one.apk\r\nhttp://example.com/x.apk\r\nfile:///tmp/two.apk\r\n"),
            std::optional<bool>(true));
  EXPECT_TRUE(zu::testkit::PumpUntil([] { return gDropped.size() == 2; }));
  EXPECT_EQ(gDropped, (std::vector<std::wstring>{L"Z:\\tmp\\app one.apk", L"Z:\\tmp\\two.apk"}));

  // A list with no local file is not a drop.
  gDropped.clear();
  EXPECT_EQ(source.EnterAndMove(xid, "text/uri-list", 150, 150), std::optional<bool>(true));
  EXPECT_EQ(source.Drop(xid, "https://example.com/a.apk\r\n"), std::optional<bool>(false));

  // A window disabled by a modal loop refuses; once it no longer accepts files sources stop seeing it.
  EnableWindow(target.hwnd, FALSE);
  EXPECT_EQ(source.EnterAndMove(xid, "text/uri-list", 150, 150), std::optional<bool>(false));
  EXPECT_EQ(source.Drop(xid, "file:///tmp/x.apk\r\n"), std::optional<bool>(false));
  EnableWindow(target.hwnd, TRUE);
  DragAcceptFiles(target.hwnd, FALSE);
  EXPECT_TRUE(zu::testkit::WaitUntil([&] { return source.AwareVersion(xid) == 0; }));
  EXPECT_TRUE(gDropped.empty());
}

}  // namespace
}  // namespace zu::x11
