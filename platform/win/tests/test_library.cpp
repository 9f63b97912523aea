// A shared library using the layer, as the play library does.
#include "win/test.h"
#include "win/windows.h"

namespace {
LRESULT LibProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  // The value sent in wp can be read back through GWLP_USERDATA, which shows that this procedure
  // ran for the window.
  if (msg == WM_APP + 7) SetWindowLongPtrW(hwnd, GWLP_USERDATA, static_cast<LONG_PTR>(wp));
  return DefWindowProcW(hwnd, msg, wp, lp);
}
}  // namespace

extern "C" __attribute__((visibility("default"))) HWND ZuWinLibCreateWindow() {
  WNDCLASSEXW wc;
  wc.lpfnWndProc = LibProc;
  wc.lpszClassName = L"ZuWinLibClass";
  // A second call fails here because the class exists, and the window is then created from the
  // first registration.
  RegisterClassExW(&wc);
  return CreateWindowExW(0, L"ZuWinLibClass", L"lib", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
}

extern "C" __attribute__((visibility("default"))) int ZuWinLibWindowCount() { return zu::win::test::LiveWindowCount(); }

extern "C" __attribute__((visibility("default"))) HANDLE ZuWinLibStartThread() {
  // The return value 77 becomes the thread's exit code.
  return CreateThread(
      nullptr, 0, [](LPVOID) -> DWORD { return 77; }, nullptr, 0, nullptr);
}
