// Windows of other processes of this user, reached over their owner's socket.
#pragma once

#include <cstdint>

#include "win/types.h"

namespace zu::win::detail {

bool RemoteIsWindow(HWND hwnd);
bool RemotePost(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
// ok=false when the window is gone or the time-out passed.
LRESULT RemoteSend(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam, std::uint64_t timeoutMs, bool* ok);
bool RemoteShowWindow(HWND hwnd, int cmd);
bool RemoteSetWindowPos(HWND hwnd, HWND insertAfter, int x, int y, int cx, int cy, UINT flags);
bool RemoteSetForeground(HWND hwnd);
DWORD RemoteThreadId(HWND hwnd);  // 0 when gone

// Starts this process's answering socket (once, when the first window is made).
void EnsureWindowServer();

}  // namespace zu::win::detail
