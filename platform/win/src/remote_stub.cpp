// Until the cross-process channel exists, other processes' windows are not windows.
#include "remote.h"
#include "win/error.h"

namespace zu::win::detail {

bool RemoteIsWindow(HWND) { return false; }
bool RemotePost(HWND, UINT, WPARAM, LPARAM) {
  SetLastError(ERROR_INVALID_WINDOW_HANDLE);
  return false;
}
LRESULT RemoteSend(HWND, UINT, WPARAM, LPARAM, std::uint64_t, bool* ok) {
  *ok = false;
  SetLastError(ERROR_INVALID_WINDOW_HANDLE);
  return 0;
}
bool RemoteShowWindow(HWND, int) { return false; }
bool RemoteSetWindowPos(HWND, HWND, int, int, int, int, UINT) { return false; }
bool RemoteSetForeground(HWND) { return false; }
void EnsureWindowServer() {}

}  // namespace zu::win::detail
