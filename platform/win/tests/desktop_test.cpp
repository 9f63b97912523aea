// Shell launches, clipboard, hot keys, tray, monitors and key state.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "temp_root.h"
#include "wait_until.h"
#include "win/desktop_services.h"
#include "win/test.h"
#include "win/windows.h"

namespace {

// Tests the desktop side of the layer through its Windows calls, with hooks from zu::win::test to
// steer and observe it, and with the helper program ZU_WIN_PEER where a second process is needed.
// Window procedures record what they receive in GWLP_USERDATA or through the global pointers
// gHotKeys and gDropped, which a test aims at a local vector and sets back to null. Tests call
// RunUntilIdle before they check what was recorded. The shell handler, the display services and
// the monitor layout outlive a single test, so a test that changes them puts them back.
std::string ReadFileText(const std::string& path) {
  std::ifstream in(path);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// ShellExecute reports through a number dressed as an instance handle: above 32 means success, so
// the tests compare the number.
std::uintptr_t Code(HINSTANCE h) { return reinterpret_cast<std::uintptr_t>(h); }

TEST(Shell, OpensWebAddressesAndProgramsOnly) {
  TempRoot root;
  // A stand-in xdg-open on PATH records what it was asked to open.
  const std::string bin = root.dir() + "/bin";
  std::filesystem::create_directories(bin);
  {
    std::ofstream script(bin + "/xdg-open");
    script << "#!/bin/sh\nprintf '%s' \"$1\" > \"" << root.dir() << "/opened\"\n";
  }
  std::filesystem::permissions(bin + "/xdg-open", std::filesystem::perms::owner_all);
  const std::string oldPath = std::getenv("PATH") ? std::getenv("PATH") : "";
  setenv("PATH", (bin + ":" + oldPath).c_str(), 1);

  // The & and $(id) would be split off or expanded if the address went through a shell.
  const wchar_t* url = L"https://example.test/a?b=1&c=$(id)";
  EXPECT_GT(Code(ShellExecuteW(nullptr, L"open", url, nullptr, nullptr, SW_SHOWNORMAL)), 32u);
  const std::string want = "https://example.test/a?b=1&c=$(id)";  // one argument, never run by a shell
  // The opener runs on its own and may not have written its file yet, so wait for the full text,
  // at most 1000 times 10 ms.
  for (int i = 0; i < 1000 && ReadFileText(root.dir() + "/opened") != want; ++i) Sleep(10);
  EXPECT_EQ(ReadFileText(root.dir() + "/opened"), want);

  // Refused are a file: address, a bare program name with parameters, a script scheme and a path
  // that does not exist; a result of 32 or less shows it.
  struct Case {
    const wchar_t* file;
    const wchar_t* params;
    bool ok;
  } cases[] = {
      {L"file:///etc/passwd", nullptr, false},
      {L"cmd.exe", L"/C adb disconnect", false},
      {L"javascript:alert(1)", nullptr, false},
      {L"Z:\\no\\such\\Update.exe", nullptr, false},
  };
  for (const auto& c : cases)
    EXPECT_EQ(Code(ShellExecuteW(nullptr, L"open", c.file, c.params, nullptr, SW_SHOW)) > 32, c.ok) << c.file;

  // A program path runs with its parameters split by the Windows rules; ".exe" finds the Linux file.
  const std::wstring peer = zu::win::paths::ToWindows(ZU_WIN_PEER) + L".exe";
  // After the mode and the output file, the quoted x y must arrive as one argument and z as
  // another, which gives the two lines checked below.
  const std::wstring params = L"args " + zu::win::paths::ToWindows(root.dir() + "/args") + L" \"x y\" z";
  SHELLEXECUTEINFOW info;
  info.fMask = SEE_MASK_NOCLOSEPROCESS;
  info.lpVerb = L"open";
  info.lpFile = peer.c_str();
  info.lpParameters = params.c_str();
  ASSERT_TRUE(ShellExecuteExW(&info));
  ASSERT_NE(info.hProcess, nullptr);
  EXPECT_EQ(WaitForSingleObject(info.hProcess, 20000 * zu::testkit::kDeadlineFactor), WAIT_OBJECT_0);
  CloseHandle(info.hProcess);
  EXPECT_EQ(ReadFileText(root.dir() + "/args"), "x y\nz\n");
  setenv("PATH", oldPath.c_str(), 1);

  // With a handler, nothing starts and the request is recorded.
  zu::win::test::TakeShellRequests();
  zu::win::test::SetShellHandler([](const zu::win::test::ShellRequest&) { return true; });
  EXPECT_GT(Code(ShellExecuteW(nullptr, L"open", L"http://x.test/", nullptr, nullptr, SW_SHOW)), 32u);
  const auto requests = zu::win::test::TakeShellRequests();
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_EQ(requests[0].file, "http://x.test/");
  zu::win::test::SetShellHandler(nullptr);
}

// Counts clipboard changes in the window's own user data, which starts at 0, so no global is
// needed.
LRESULT ViewerProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  if (msg == WM_DRAWCLIPBOARD) SetWindowLongPtrW(hwnd, GWLP_USERDATA, GetWindowLongPtrW(hwnd, GWLP_USERDATA) + 1);
  return DefWindowProcW(hwnd, msg, wp, lp);
}

TEST(Clipboard, TextIsSharedAndConverted) {
  TempRoot root;
  WNDCLASSEXW wc;
  wc.lpfnWndProc = ViewerProc;
  wc.lpszClassName = L"ZuClipViewer";
  RegisterClassExW(&wc);
  HWND viewer = CreateWindowExW(0, L"ZuClipViewer", L"", 0, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr);
  // Null because no other viewer was in the chain, which is why ViewerProc has nobody to pass the
  // message on to.
  EXPECT_EQ(SetClipboardViewer(viewer), nullptr);

  const std::wstring text = L"柯万 pad\ncode";
  ASSERT_TRUE(OpenClipboard(viewer));
  EXPECT_TRUE(EmptyClipboard());
  // One extra character for the terminator, which readers of CF_UNICODETEXT need to find the end.
  HGLOBAL mem = GlobalAlloc(GMEM_MOVEABLE, (text.size() + 1) * sizeof(wchar_t));
  std::copy(text.c_str(), text.c_str() + text.size() + 1, static_cast<wchar_t*>(GlobalLock(mem)));
  GlobalUnlock(mem);
  // On success the clipboard owns the memory, so the test does not free it.
  EXPECT_NE(SetClipboardData(CF_UNICODETEXT, mem), nullptr);
  EXPECT_TRUE(CloseClipboard());
  // One notice for the whole session from open to close, although it emptied the clipboard and
  // then set data.
  EXPECT_EQ(GetWindowLongPtrW(viewer, GWLP_USERDATA), 1);
  EXPECT_FALSE(GetClipboardData(CF_UNICODETEXT));  // not open

  EXPECT_TRUE(IsClipboardFormatAvailable(CF_UNICODETEXT));
  EXPECT_TRUE(IsClipboardFormatAvailable(CF_TEXT));
  ASSERT_TRUE(OpenClipboard(nullptr));
  HANDLE w = GetClipboardData(CF_UNICODETEXT);
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(std::wstring(static_cast<const wchar_t*>(GlobalLock(w))), text);
  HANDLE a = GetClipboardData(CF_TEXT);
  EXPECT_EQ(std::string(static_cast<const char*>(GlobalLock(a))), "柯万 pad\ncode");
  CloseClipboard();

  // Another process of the user reads the same text.
  HANDLE h = zu::win::SpawnProcess(ZU_WIN_PEER, {"clip-read"});
  ASSERT_NE(h, nullptr);
  EXPECT_EQ(WaitForSingleObject(h, 20000 * zu::testkit::kDeadlineFactor), WAIT_OBJECT_0);
  // Starts as a failure so that a failed exit code query cannot pass.
  DWORD code = 1;
  GetExitCodeProcess(h, &code);
  EXPECT_EQ(code, 0u);
  CloseHandle(h);

  // A change made by another process reaches our viewer too.
  h = zu::win::SpawnProcess(ZU_WIN_PEER, {"clip-write", "from the peer"});
  ASSERT_NE(h, nullptr);
  EXPECT_EQ(WaitForSingleObject(h, 20000 * zu::testkit::kDeadlineFactor), WAIT_OBJECT_0);
  CloseHandle(h);
  // The notice comes from another process, so messages are pumped for up to 300 rounds of 10 ms.
  for (int i = 0; i < 300 && GetWindowLongPtrW(viewer, GWLP_USERDATA) < 2; ++i) {
    zu::win::test::RunUntilIdle();
    Sleep(10);
  }
  EXPECT_EQ(GetWindowLongPtrW(viewer, GWLP_USERDATA), 2);
  ASSERT_TRUE(OpenClipboard(nullptr));
  w = GetClipboardData(CF_UNICODETEXT);
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(std::wstring(static_cast<const wchar_t*>(GlobalLock(w))), L"from the peer");
  CloseClipboard();
  ChangeClipboardChain(viewer, nullptr);
  DestroyWindow(viewer);
}

// A display where another program holds the clipboard's text.
class ForeignTextDisplay : public zu::win::IDesktopServices {
 public:
  bool GrabHotKey(HWND, int, UINT, UINT, DWORD*) override { return true; }
  void ReleaseHotKey(HWND, int) override {}
  void PublishClipboardText(const std::wstring&) override {}
  std::optional<std::wstring> ForeignClipboardText() override { return text; }
  std::optional<std::wstring> text;
};

TEST(Clipboard, TextAnotherProgramOfTheDisplayHoldsIsAvailable) {
  TempRoot root;  // the layer's own clipboard is empty
  ForeignTextDisplay display;
  zu::win::IDesktopServices* previous = zu::win::SetDesktopServices(&display);
  EXPECT_FALSE(IsClipboardFormatAvailable(CF_UNICODETEXT));
  display.text = L"from xterm";
  EXPECT_TRUE(IsClipboardFormatAvailable(CF_UNICODETEXT));
  EXPECT_TRUE(IsClipboardFormatAvailable(CF_TEXT));
  ASSERT_TRUE(OpenClipboard(nullptr));
  HANDLE w = GetClipboardData(CF_UNICODETEXT);
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(std::wstring(static_cast<const wchar_t*>(GlobalLock(w))), L"from xterm");
  // Emptied while open: nothing is there, whoever held the text before.
  EXPECT_TRUE(EmptyClipboard());
  // display.text is still set here, so this shows that emptying outranks the foreign text.
  EXPECT_FALSE(IsClipboardFormatAvailable(CF_UNICODETEXT));
  CloseClipboard();
  // display is a local, so it must be unhooked before it goes out of scope.
  zu::win::SetDesktopServices(previous);
}

// Null outside the hot key test, so other tests can use HotKeyProc without recording.
std::vector<std::pair<WPARAM, LPARAM>>* gHotKeys = nullptr;

LRESULT HotKeyProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  if (msg == WM_HOTKEY && gHotKeys) gHotKeys->push_back({wp, lp});
  return DefWindowProcW(hwnd, msg, wp, lp);
}

TEST(HotKeys, RegistrationConflictsAndDelivery) {
  TempRoot root;
  const ATOM atom = GlobalAddAtomW(L"ZuCorvaneProGlobalHotKey");
  EXPECT_GE(atom, 0xC100);  // ids computed as atom - kind - 0xC000 stay positive
  EXPECT_EQ(GlobalAddAtomW(L"zucorvaneproglobalhotkey"), atom);
  EXPECT_EQ(GlobalFindAtomW(L"ZuCorvaneProGlobalHotKey"), atom);

  WNDCLASSEXW wc;
  wc.lpfnWndProc = HotKeyProc;
  wc.lpszClassName = L"ZuHotKeyWnd";
  RegisterClassExW(&wc);
  HWND h = CreateWindowExW(0, L"ZuHotKeyWnd", L"", 0, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr);
  std::vector<std::pair<WPARAM, LPARAM>> got;
  gHotKeys = &got;
  // With the lowest atom accepted above, 0xC100, this gives 0xFF.
  const int id = atom - 1 - 0xC000;
  EXPECT_TRUE(RegisterHotKey(h, id, MOD_CONTROL | MOD_ALT, 'A'));
  // Another id with the same keys is refused, and MOD_NOREPEAT does not make the combination a
  // different one.
  EXPECT_FALSE(RegisterHotKey(h, id + 1, MOD_CONTROL | MOD_ALT | MOD_NOREPEAT, 'A'));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_HOTKEY_ALREADY_REGISTERED));
  // Plays another program that holds Alt+Q; passing false further down frees it, and the same id
  // can then be registered.
  zu::win::test::OccupyHotKey(MOD_ALT, 'Q');
  EXPECT_FALSE(RegisterHotKey(h, id + 2, MOD_ALT, 'Q'));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_HOTKEY_ALREADY_REGISTERED));
  zu::win::test::OccupyHotKey(MOD_ALT, 'Q', false);
  EXPECT_TRUE(RegisterHotKey(h, id + 2, MOD_ALT, 'Q'));

  EXPECT_TRUE(zu::win::test::FireHotKey(MOD_CONTROL | MOD_ALT, 'A'));
  // Nothing is registered for Shift+A, so nothing is fired and got ends up with a single entry.
  EXPECT_FALSE(zu::win::test::FireHotKey(MOD_SHIFT, 'A'));
  zu::win::test::RunUntilIdle();
  ASSERT_EQ(got.size(), 1u);
  EXPECT_EQ(got[0].first, static_cast<WPARAM>(id));
  // WM_HOTKEY carries the virtual key in the high word of lParam and the modifiers in the low one.
  EXPECT_EQ(HIWORD(got[0].second), 'A');
  EXPECT_TRUE(UnregisterHotKey(h, id));
  EXPECT_FALSE(UnregisterHotKey(h, id));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_HOTKEY_NOT_REGISTERED));
  UnregisterHotKey(h, id + 2);
  gHotKeys = nullptr;
  DestroyWindow(h);

  struct Name {
    UINT vk;
    bool extended;
    const char* want;
  } names[] = {{'A', false, "A"},          {VK_F5, false, "F5"},
               {VK_LEFT, true, "Left"},    {VK_NUMPAD0, false, "Num 0"},
               {VK_SPACE, false, "Space"}, {VK_DELETE, true, "Delete"}};
  for (const auto& n : names) {
    const UINT scan = MapVirtualKeyW(n.vk, MAPVK_VK_TO_VSC);
    char buf[256];
    // Rebuilds the bits of a key message: scan code from bit 16, extended flag at bit 24. The flag
    // separates keys that share a scan code: on a PC keyboard 0x4B is Left with it and numpad 4
    // without.
    GetKeyNameTextA(static_cast<LONG>((scan << 16) | (n.extended ? 1u << 24 : 0u)), buf, sizeof(buf));
    EXPECT_STREQ(buf, n.want) << n.vk;
  }
  char buf[256];
  EXPECT_EQ(GetKeyNameTextA(0x7F << 16, buf, sizeof(buf)), 0);  // unknown: the caller falls back to "0x%02X"
}

TEST(Desktop, TrayMonitorsAndKeyState) {
  WNDCLASSEXW wc;
  wc.lpfnWndProc = HotKeyProc;
  wc.lpszClassName = L"ZuHotKeyWnd";
  RegisterClassExW(&wc);
  // x 2000 puts the window on the second monitor set up below, which starts at 1920.
  HWND h = CreateWindowExW(0, L"ZuHotKeyWnd", L"", WS_POPUP, 2000, 100, 300, 200, nullptr, nullptr, nullptr, nullptr);
  ASSERT_NE(h, nullptr);
  NOTIFYICONDATAW nid;
  nid.hWnd = h;
  nid.uID = 102;
  nid.uFlags = NIF_MESSAGE | NIF_ICON | NIF_TIP;
  nid.uCallbackMessage = 12026;
  std::wcscpy(nid.szTip, L"柯万专业版");
  EXPECT_TRUE(Shell_NotifyIconW(NIM_ADD, &nid));
  EXPECT_FALSE(Shell_NotifyIconW(NIM_ADD, &nid));
  // A fresh structure with only NIF_TIP set: its other fields must not reach the stored icon.
  NOTIFYICONDATAW tip;
  tip.hWnd = h;
  tip.uID = 102;
  tip.uFlags = NIF_TIP;
  std::wcscpy(tip.szTip, L"new tip");
  EXPECT_TRUE(Shell_NotifyIconW(NIM_MODIFY, &tip));
  auto icons = zu::win::test::TrayIcons();
  ASSERT_EQ(icons.size(), 1u);
  EXPECT_EQ(icons[0].uCallbackMessage, 12026u);  // untouched by a tip-only change
  EXPECT_EQ(std::wstring(icons[0].szTip), L"new tip");
  EXPECT_TRUE(Shell_NotifyIconW(NIM_DELETE, &nid));
  EXPECT_TRUE(zu::win::test::TrayIcons().empty());

  zu::win::test::SetPrimaryMonitor(RECT{0, 0, 1920, 1080}, RECT{0, 0, 1920, 1040}, 96);
  zu::win::test::AddMonitor(RECT{1920, 0, 4480, 1440}, RECT{1920, 0, 4480, 1400}, 144);
  EXPECT_EQ(GetSystemMetrics(SM_CMONITORS), 2);
  EXPECT_EQ(GetSystemMetrics(SM_CXVIRTUALSCREEN), 4480);
  HMONITOR second = MonitorFromPoint(POINT{2000, 10}, MONITOR_DEFAULTTONULL);
  EXPECT_EQ(MonitorFromWindow(h, MONITOR_DEFAULTTONEAREST), second);
  // This point lies on neither monitor, and MONITOR_DEFAULTTONULL asks for no substitute.
  EXPECT_EQ(MonitorFromPoint(POINT{-50, -50}, MONITOR_DEFAULTTONULL), nullptr);
  MONITORINFO mi;
  ASSERT_TRUE(GetMonitorInfoW(second, &mi));
  EXPECT_EQ(mi.rcWork.bottom, 1400);
  EXPECT_EQ(mi.dwFlags, 0u);
  EXPECT_EQ(GetDpiForWindow(h), 144u);
  RECT work;
  ASSERT_TRUE(SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0));
  // SPI_GETWORKAREA speaks of the primary monitor only: 1040, not 1400.
  EXPECT_EQ(work.bottom, 1040);
  zu::win::test::ResetMonitors();

  // Key state follows the key messages that were dispatched.
  zu::win::test::ResetKeyState();
  MSG m{h, WM_KEYDOWN, VK_LCONTROL, 0, 0, {}};
  DispatchMessageW(&m);
  // Pressing the left key also counts for the general VK_CONTROL; bit 0x8000 means down.
  EXPECT_TRUE(GetKeyState(VK_CONTROL) & 0x8000);
  EXPECT_TRUE(GetAsyncKeyState(VK_LCONTROL) & 0x8000);
  m.message = WM_KEYUP;
  DispatchMessageW(&m);
  EXPECT_FALSE(GetKeyState(VK_CONTROL) & 0x8000);
  m = MSG{h, WM_LBUTTONDOWN, MK_LBUTTON, 0, 0, {}};
  DispatchMessageW(&m);
  EXPECT_TRUE(GetAsyncKeyState(VK_LBUTTON) & 0x8000);
  zu::win::test::ResetKeyState();

  FLASHWINFO fw;
  fw.hwnd = h;
  fw.dwFlags = FLASHW_ALL | FLASHW_TIMERNOFG;
  FlashWindowEx(&fw);
  MessageBeep(MB_ICONASTERISK);
  EXPECT_EQ(zu::win::test::TakeFlashes().size(), 1u);
  EXPECT_EQ(zu::win::test::TakeBeeps(), std::vector<UINT>{MB_ICONASTERISK});
  DestroyWindow(h);
}

std::vector<std::wstring>* gDropped = nullptr;

LRESULT DropProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  if (msg == WM_DROPFILES && gDropped) {
    auto drop = reinterpret_cast<HDROP>(wp);
    // Index 0xFFFFFFFF asks for the number of files.
    const UINT n = DragQueryFileW(drop, 0xFFFFFFFF, nullptr, 0);
    for (UINT i = 0; i < n; ++i) {
      wchar_t name[MAX_PATH];
      DragQueryFileW(drop, i, name, MAX_PATH);
      gDropped->push_back(name);
    }
    // Frees the drop, so the names are copied out first.
    DragFinish(drop);
    return 0;
  }
  return DefWindowProcW(hwnd, msg, wp, lp);
}

TEST(Desktop, DroppedFilesReachTheAcceptingWindow) {
  WNDCLASSEXW wc;
  wc.lpfnWndProc = DropProc;
  wc.lpszClassName = L"ZuDropWnd";
  RegisterClassExW(&wc);
  HWND top = CreateWindowExW(0, L"ZuDropWnd", L"", WS_POPUP, 0, 0, 200, 200, nullptr, nullptr, nullptr, nullptr);
  HWND child = CreateWindowExW(0, L"ZuDropWnd", L"", WS_CHILD, 10, 10, 50, 50, top, nullptr, nullptr, nullptr);
  EXPECT_FALSE(zu::win::DropFiles(child, {L"C:\\a.apk"}, POINT{1, 1}));  // nobody accepts files yet
  DragAcceptFiles(top, TRUE);
  std::vector<std::wstring> dropped;
  gDropped = &dropped;
  // Dropped on the child, which does not accept files itself: the request goes up to top.
  EXPECT_TRUE(zu::win::DropFiles(child, {L"C:\\a.apk", L"Z:\\tmp\\b c.txt"}, POINT{1, 1}));
  zu::win::test::RunUntilIdle();
  EXPECT_EQ(dropped, (std::vector<std::wstring>{L"C:\\a.apk", L"Z:\\tmp\\b c.txt"}));
  gDropped = nullptr;
  // With FORMAT_MESSAGE_ALLOCATE_BUFFER the call stores a pointer to memory it allocates, so the
  // address of text is passed and LocalFree has to release the result.
  wchar_t* text = nullptr;
  EXPECT_GT(FormatMessageW(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_IGNORE_INSERTS,
                           nullptr, ERROR_ACCESS_DENIED, 0, reinterpret_cast<LPWSTR>(&text), 0, nullptr),
            0u);
  EXPECT_EQ(std::wstring(text), L"Access is denied.\r\n");
  LocalFree(text);
  DestroyWindow(top);
}

}  // namespace
