// Stands in for the main client's main window in another process: prints its
// window handle, then one line "<message> <wParam> <lParam>" for each message
// a play window posts or sends it, and ends at the session-invalid message or
// after 30 s.
#include <cstdio>

#include "win/windows.h"

namespace {

constexpr UINT kSessionInvalid = 21066;
constexpr UINT kDeviceRestarting = 3668;
constexpr UINT_PTR kGiveUpTimer = 1;

LRESULT Proc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  if (msg == kSessionInvalid || msg == kDeviceRestarting) {
    std::printf("%u %llu %lld\n", msg, static_cast<unsigned long long>(wp), static_cast<long long>(lp));
    std::fflush(stdout);
    if (msg == kSessionInvalid) PostQuitMessage(0);
    return 1;
  }
  if (msg == WM_TIMER && wp == kGiveUpTimer) PostQuitMessage(3);
  return DefWindowProcW(hwnd, msg, wp, lp);
}

}  // namespace

int main() {
  for (UINT msg : {kSessionInvalid, kDeviceRestarting}) ChangeWindowMessageFilter(msg, MSGFLT_ADD);
  WNDCLASSEXW wc{};
  wc.lpfnWndProc = Proc;
  wc.lpszClassName = L"ZuMainPeer";
  RegisterClassExW(&wc);
  HWND h = CreateWindowExW(0, L"ZuMainPeer", L"main", WS_POPUP, 0, 0, 100, 100, nullptr, nullptr, nullptr, nullptr);
  if (!h) return 2;
  SetTimer(h, kGiveUpTimer, 30000, nullptr);
  std::printf("%llu\n", static_cast<unsigned long long>(reinterpret_cast<std::uintptr_t>(h)));
  std::fflush(stdout);
  MSG m;
  while (GetMessageW(&m, nullptr, 0, 0) > 0) DispatchMessageW(&m);
  return static_cast<int>(m.wParam);
}
