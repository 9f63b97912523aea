/*
 * Tests dropping files at two levels. The first test feeds URI lists straight to
 * FilePathsOfUriList. The second runs a whole drag over an Xvfb server, with XdndSource playing
 * the other program and DropWindow the target, whose window procedure collects the names from
 * WM_DROPFILES in gDropped. The answers the source gets and the names the window receives are
 * checked separately, as they travel by different ways.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "win/shell.h"
#include "win/window.h"
#include "x11/backend.h"
#include "x11/display.h"
#include "x11/drop_target.h"
#include "wait_until.h"
#include "xdnd_source.h"
#include "xvfb_server.h"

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

// Filled by the window procedure, which has no other place to leave its results; the test clears
// it before a drop it wants to judge.
std::vector<std::wstring> gDropped;

LRESULT DropWindowProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  if (msg == WM_DROPFILES) {
    auto drop = reinterpret_cast<HDROP>(wp);
    // The index 0xFFFFFFFF asks for the number of files instead of a name.
    const UINT n = DragQueryFileW(drop, 0xFFFFFFFF, nullptr, 0);
    for (UINT i = 0; i < n; ++i) {
      // With no buffer the call returns the length without the terminator, so one is added for it.
      // The second call returns the characters copied, and the resize cuts the terminator off
      // again: a name of 14 characters gets a buffer of 15 and ends at 14.
      std::wstring name(DragQueryFileW(drop, i, nullptr, 0) + 1, L'\0');
      name.resize(DragQueryFileW(drop, i, name.data(), static_cast<UINT>(name.size())));
      gDropped.push_back(name);
    }
    // Frees the drop handle, so it comes after the names have been copied out.
    DragFinish(drop);
    return 0;
  }
  return DefWindowProcW(hwnd, msg, wp, lp);
}

// Covers 100,100 to 400,300 on the screen, so the point 150,150 used by the drags lies inside it.
// Must be created while a session is running, as Xid asks the backend.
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
    // Looked up on each call, because the X window may not exist yet right after creation; 0
    // stands for that.
    auto window = DisplayBackend()->Find(reinterpret_cast<std::uintptr_t>(hwnd));
    return window ? window->xid() : 0;
  }
  HWND hwnd = nullptr;
};

TEST(DropTarget, FilesDraggedFromAnotherProgramReachTheAcceptingWindowAsDroppedFiles) {
  ZU_REQUIRE_XVFB(xvfb);
  testing::DisplaySession session(xvfb->name());
  ASSERT_TRUE(session.started());
  zu::testkit::XdndSource source(xvfb->name());
  ASSERT_TRUE(source.ok());
  DropWindow target;
  // The id is fixed in a constant below, so the test first waits until there is one.
  ASSERT_TRUE(zu::testkit::PumpUntil([&] { return target.Xid() != 0; }));
  const ::Window xid = target.Xid();
  // Sources see only windows that take files.
  ASSERT_TRUE(zu::testkit::WaitUntil([&] { return source.AwareVersion(xid) == 0; }));
  DragAcceptFiles(target.hwnd, TRUE);
  // The property is set some time after DragAcceptFiles returns, so the source polls for it; it
  // would not start a drag without it.
  ASSERT_TRUE(zu::testkit::WaitUntil([&] { return source.AwareVersion(xid) == DropTarget::kVersion; }));

  // Plain text is refused; a list of files is taken where the window lies.
  EXPECT_EQ(source.EnterAndMove(xid, "text/plain", 150, 150), std::optional<bool>(false));
  // After a refused position the target answers the drop with a failure and does not ask for the
  // list.
  EXPECT_EQ(source.Drop(xid, "ignored"), std::optional<bool>(false));
  EXPECT_EQ(source.EnterAndMove(xid, "text/uri-list", 150, 150), std::optional<bool>(true));
  gDropped.clear();
  // The web address between the two files has to be skipped without losing the file after it, so
  // two names are expected.
  const std::string list =
      zu::testkit::XdndSource::FileUri("/tmp/app one.apk") + "\r\nhttp://example.com/x.apk\r\nfile:///tmp/two.apk\r\n";
  EXPECT_EQ(source.Drop(xid, list), std::optional<bool>(true));
  // The source's answer does not prove that the message has reached the window procedure, so the
  // messages are pumped until both names are there.
  EXPECT_TRUE(zu::testkit::PumpUntil([] { return gDropped.size() == 2; }));
  // Unix paths reach the window as paths on drive Z with backslashes, and the escaped space is a
  // plain one again.
  EXPECT_EQ(gDropped, (std::vector<std::wstring>{L"Z:\\tmp\\app one.apk", L"Z:\\tmp\\two.apk"}));

  // A source that never hands its list over does not hold the window: the drop fails in time.
  EXPECT_EQ(source.EnterAndMove(xid, "text/uri-list", 150, 150), std::optional<bool>(true));
  // The last argument keeps the source from delivering the list, so the failure it receives comes
  // from the target giving up.
  EXPECT_EQ(source.Drop(xid, "file:///tmp/x.apk\r\n", false), std::optional<bool>(false));

  // A list with no local file is not a drop.
  gDropped.clear();
  EXPECT_EQ(source.EnterAndMove(xid, "text/uri-list", 150, 150), std::optional<bool>(true));
  // The position was accepted because the type fits; the refusal comes later, when the list yields
  // no path.
  EXPECT_EQ(source.Drop(xid, "https://example.com/a.apk\r\n"), std::optional<bool>(false));

  // A window disabled by a modal loop refuses; once it no longer accepts files sources stop seeing it.
  EnableWindow(target.hwnd, FALSE);
  EXPECT_EQ(source.EnterAndMove(xid, "text/uri-list", 150, 150), std::optional<bool>(false));
  EXPECT_EQ(source.Drop(xid, "file:///tmp/x.apk\r\n"), std::optional<bool>(false));
  // Enabled again so that the next check depends on DragAcceptFiles alone.
  EnableWindow(target.hwnd, TRUE);
  DragAcceptFiles(target.hwnd, FALSE);
  EXPECT_TRUE(zu::testkit::WaitUntil([&] { return source.AwareVersion(xid) == 0; }));
  // Nothing may have been added since the last clear, which covers both the list without a local
  // file and the drop on the disabled window.
  EXPECT_TRUE(gDropped.empty());
}

}  // namespace
}  // namespace zu::x11
