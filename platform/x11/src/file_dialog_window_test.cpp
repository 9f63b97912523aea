// The open-file dialog on a display, answered with the pointer and the keyboard.
#include <gtest/gtest.h>

#include <X11/extensions/XTest.h>
#include <X11/keysym.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>

#include "duilib/UIlib.h"
#include "duilib/Window/UIFileDialog.h"
#include "wait_until.h"
#include "win/paths.h"
#include "win/windows.h"
#include "x11/backend.h"
#include "x11/display.h"
#include "xvfb_server.h"

namespace zu::x11 {
namespace {

namespace fs = std::filesystem;

std::wstring Win(const fs::path& p) { return zu::win::paths::ToWindows(p.string()); }

// Fixture that gives each test a small folder tree to browse and a way to run the blocking dialog
// call from start to answer. Open() installs the dialog and a modal hook, and the test's lambda
// then plays the person from inside GetOpenFileNameW, so both sides run within one call.
class FileDialogOnDisplay : public ::testing::Test {
 protected:
  void SetUp() override {
    root = fs::temp_directory_path() / ("zu-x11-file-dialog-" + std::to_string(getpid()));
    fs::create_directories(root / "apps");
    // The two .apk files match the first filter and c.txt does not, which lets a test see that
    // filtering happened.
    for (const char* name : {"apps/a.apk", "apps/b.apk", "apps/c.txt"}) std::ofstream(root / name) << "x";
  }
  void TearDown() override {
    // Both settings outlive the fixture object, so they are reset here; a hook left set would be
    // called with references to a finished test.
    DuiLib::CWindowWnd::SetModalHook(nullptr);
    zu::win::SetFileDialogWindow(nullptr);
    std::error_code ec;
    // The error_code overload keeps a failed removal from throwing out of TearDown.
    fs::remove_all(root, ec);
  }

  // Calls GetOpenFileNameW with `drive` acting on the dialog's window once it is shown; the parts of
  // the answer, empty when the person cancelled.
  std::vector<std::wstring> Open(const std::function<void(DuiLib::CPaintManagerUI&, HWND)>& drive) {
    DuiLib::InstallFileDialog();
    // The hook captures by reference, which works because it runs while GetOpenFileNameW, and so
    // this function, is still on the stack.
    DuiLib::CWindowWnd::SetModalHook([&](DuiLib::CWindowWnd* window) {
      // Clearing the hook first makes it fire for one window; another modal window opened while
      // `drive` runs would not start `drive` again.
      DuiLib::CWindowWnd::SetModalHook(nullptr);
      DuiLib::CPaintManagerUI* pm = DuiLib::CPaintManagerUI::FromWindow(window->GetHWND());
      if (pm != nullptr) drive(*pm, window->GetHWND());
      // A failed ASSERT in `drive` returns from that lambda alone and leaves the dialog open.
      // Closing it here lets the modal call end, so the test fails instead of hanging.
      if (::IsWindow(window->GetHWND())) window->Close(IDCANCEL);
    });
    // Zero-filled, so the dialog starts without a preset file name and the walk over the answer
    // finds its terminators.
    std::vector<wchar_t> buffer(2048, L'\0');
    OPENFILENAMEW ofn;
    ofn.lpstrFile = buffer.data();
    ofn.nMaxFile = static_cast<DWORD>(buffer.size());
    ofn.lpstrTitle = L"Upload";
    const std::wstring dir = Win(root);
    ofn.lpstrInitialDir = dir.c_str();
    // Pairs of label and pattern, each ended by a NUL. The literal's own terminator follows the
    // last \0 and supplies the empty string that closes the list.
    ofn.lpstrFilter = L"Apps\0*.apk\0All\0*.*\0";
    // With OFN_EXPLORER and OFN_ALLOWMULTISELECT, several files come back as the folder and then
    // the bare names, separated by NULs; a single file comes back as one full path.
    ofn.Flags = OFN_EXPLORER | OFN_FILEMUSTEXIST | OFN_ALLOWMULTISELECT;
    std::vector<std::wstring> parts;
    if (!GetOpenFileNameW(&ofn)) return parts;
    // Each step skips a string and its NUL, and an empty string ends the list.
    // "dir\0a.apk\0b.apk\0\0" gives three parts, and one full path gives one.
    for (const wchar_t* p = buffer.data(); *p; p += parts.back().size() + 1) parts.emplace_back(p);
    return parts;
  }

  // Carries the process id in its name, so test processes running side by side do not share or
  // delete each other's files.
  fs::path root;
};

// The window as the server shows it, and a click at the middle of a control of it.
class OnScreen {
 public:
  OnScreen(Display* d, DuiLib::CPaintManagerUI& pm, HWND hwnd) : d_(d), pm_(pm), hwnd_(hwnd) {}

  // Looks the window up afresh on each call, so polling also copes with a window that has no X id
  // yet or is already gone.
  bool Viewable() const {
    auto window = DisplayBackend()->Find(reinterpret_cast<std::uintptr_t>(hwnd_));
    XWindowAttributes a{};
    return window != nullptr && window->xid() != 0 && XGetWindowAttributes(d_, window->xid(), &a) &&
           a.map_state == IsViewable;
  }
  // What the server shows is what the kit drew, text and all.
  bool ShowsCanvas() const {
    auto window = DisplayBackend()->Find(reinterpret_cast<std::uintptr_t>(hwnd_));
    DuiLib::CCanvas* canvas = pm_.GetCanvas();
    if (window == nullptr || canvas == nullptr) return false;
    RECT r{};
    GetClientRect(hwnd_, &r);
    // XGetImage fails on a window that is not viewable, so callers wait for Viewable() first.
    XImage* image = XGetImage(d_, window->xid(), 0, 0, r.right, r.bottom, AllPlanes, ZPixmap);
    if (image == nullptr) return false;
    bool same = true;
    // Stops at the first pixel that differs, which keeps repeated polling cheap. The mask drops
    // the top byte, since the canvas holds 32-bit pixels and just the 24 colour bits are compared.
    for (int y = 0; y < r.bottom && same; ++y) {
      const auto* row = reinterpret_cast<const std::uint32_t*>(canvas->GetPixels() + y * canvas->GetStride());
      for (int x = 0; x < r.right && same; ++x) same = (XGetPixel(image, x, y) & 0xffffff) == (row[x] & 0xffffff);
    }
    XDestroyImage(image);
    return same;
  }
  // Goes through the server as real pointer input. The control's rectangle is relative to the
  // window, so the window's screen position is added: a window at 100,50 and a control spanning
  // 10..30 by 20..40 give the point 120,80.
  bool Click(LPCTSTR name) {
    DuiLib::CControlUI* c = pm_.FindControl(name);
    if (c == nullptr) return false;
    RECT w{};
    GetWindowRect(hwnd_, &w);
    const RECT r = c->GetPos();
    XTestFakeMotionEvent(d_, -1, w.left + (r.left + r.right) / 2, w.top + (r.top + r.bottom) / 2, CurrentTime);
    XTestFakeButtonEvent(d_, 1, True, CurrentTime);
    XTestFakeButtonEvent(d_, 1, False, CurrentTime);
    // Waits until the server has processed the requests. The window's own messages are still to be
    // handled, so callers pump before they look at the result.
    XSync(d_, False);
    return true;
  }
  // Keys without shift.
  void Type(const std::vector<KeySym>& keys) {
    // Only the key itself is pressed, so a keysym that needs Shift would type the unshifted
    // character of its key.
    for (KeySym sym : keys) {
      const KeyCode code = XKeysymToKeycode(d_, sym);
      XTestFakeKeyEvent(d_, code, True, CurrentTime);
      XTestFakeKeyEvent(d_, code, False, CurrentTime);
    }
    XSync(d_, False);
  }
  // A missing control reads as empty text, so a polling condition can call this before the control
  // exists.
  std::wstring Text(LPCTSTR name) const {
    DuiLib::CControlUI* c = pm_.FindControl(name);
    return c ? std::wstring(c->GetText().GetData()) : L"";
  }

 private:
  Display* d_;
  // Valid while the dialog lives. Once a click or key may have closed it, the tests ask just
  // IsWindow(hwnd).
  DuiLib::CPaintManagerUI& pm_;
  HWND hwnd_;
};

TEST_F(FileDialogOnDisplay, APersonOpensAFolderAndChoosesTwoFilesWithThePointer) {
  ZU_REQUIRE_XVFB(xvfb);
  testing::DisplaySession session(xvfb->name());
  ASSERT_TRUE(session.started());
  testing::Probe probe(xvfb->name());
  auto parts = Open([&](DuiLib::CPaintManagerUI& pm, HWND hwnd) {
    OnScreen screen(probe.display(), pm, hwnd);
    // Input sent before the window is mapped would land on whatever lies under the pointer, so
    // this wait comes before the first click.
    ASSERT_TRUE(zu::testkit::PumpUntil([&] { return screen.Viewable(); }));
    ASSERT_TRUE(screen.Click(L"folder:apps"));
    // Opening the folder is seen through its new controls; clicking a file before they exist would
    // make Click() return false.
    ASSERT_TRUE(zu::testkit::PumpUntil([&] { return pm.FindControl(L"file:a.apk") != nullptr; }));
    EXPECT_EQ(pm.FindControl(L"file:c.txt"), nullptr);
    ASSERT_TRUE(screen.Click(L"file:a.apk"));
    ASSERT_TRUE(zu::testkit::PumpUntil([&] { return screen.Text(L"name_edit") == L"a.apk"; }));
    ASSERT_TRUE(screen.Click(L"file:b.apk"));
    // A second plain click adds to the selection, and with two files the edit shows each name in
    // quotes.
    ASSERT_TRUE(zu::testkit::PumpUntil([&] { return screen.Text(L"name_edit") == L"\"a.apk\" \"b.apk\""; }));
    EXPECT_TRUE(zu::testkit::PumpUntil([&] { return screen.ShowsCanvas(); }));
    ASSERT_TRUE(screen.Click(L"open_btn"));
    EXPECT_TRUE(zu::testkit::PumpUntil([&] { return !::IsWindow(hwnd); }));
  });
  // Two files give the multi-select form: the folder first, then the names in the order they were
  // clicked.
  EXPECT_EQ(parts, (std::vector<std::wstring>{Win(root / "apps"), L"a.apk", L"b.apk"}));
}

TEST_F(FileDialogOnDisplay, APersonTypesAPathAndPressesEnter) {
  ZU_REQUIRE_XVFB(xvfb);
  testing::DisplaySession session(xvfb->name());
  ASSERT_TRUE(session.started());
  testing::Probe probe(xvfb->name());
  auto parts = Open([&](DuiLib::CPaintManagerUI& pm, HWND hwnd) {
    OnScreen screen(probe.display(), pm, hwnd);
    ASSERT_TRUE(zu::testkit::PumpUntil([&] { return screen.Viewable(); }));
    // Gives the edit the keyboard focus, without which the typed keys would not reach it.
    ASSERT_TRUE(screen.Click(L"name_edit"));
    screen.Type({XK_a, XK_p, XK_p, XK_s, XK_slash, XK_b, XK_period, XK_a, XK_p, XK_k});
    // Enter is sent after the whole path has arrived, so a failure in typing shows up here and not
    // as a wrong answer.
    ASSERT_TRUE(zu::testkit::PumpUntil([&] { return screen.Text(L"name_edit") == L"apps/b.apk"; }));
    EXPECT_TRUE(zu::testkit::PumpUntil([&] { return screen.ShowsCanvas(); }));
    screen.Type({XK_Return});
    EXPECT_TRUE(zu::testkit::PumpUntil([&] { return !::IsWindow(hwnd); }));
  });
  // The typed path is relative to the starting folder, and one chosen file comes back as a single
  // full path, with no separate folder part.
  EXPECT_EQ(parts, std::vector<std::wstring>{Win(root / "apps" / "b.apk")});
}

}  // namespace
}  // namespace zu::x11
