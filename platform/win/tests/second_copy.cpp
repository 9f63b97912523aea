// A shared library with its own copy of the layer, as the play library has.
#include "win/test.h"
#include "win/windows.h"

namespace {
// Keeps the wParam of WM_APP + 7 as the window's user data: posting 55 makes GWLP_USERDATA read
// 55, which shows that this procedure ran.
LRESULT CopyProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  if (msg == WM_APP + 7) SetWindowLongPtrW(hwnd, GWLP_USERDATA, static_cast<LONG_PTR>(wp));
  return DefWindowProcW(hwnd, msg, wp, lp);
}
}  // namespace

extern "C" __attribute__((visibility("default"))) HWND ZuWinCopyCreateWindow() {
  WNDCLASSEXW wc;
  wc.lpfnWndProc = CopyProc;
  wc.lpszClassName = L"ZuWinCopyClass";
  RegisterClassExW(&wc);
  return CreateWindowExW(0, L"ZuWinCopyClass", L"copy", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
}

extern "C" __attribute__((visibility("default"))) int ZuWinCopyWindowCount() {
  return zu::win::test::LiveWindowCount();
}

// The caller owns the returned handle; exit code 77 lets it tell that this very body ran to its
// end.
extern "C" __attribute__((visibility("default"))) HANDLE ZuWinCopyStartThread() {
  return CreateThread(nullptr, 0, [](LPVOID) -> DWORD { return 77; }, nullptr, 0, nullptr);
}
