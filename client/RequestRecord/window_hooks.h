// What the service client and the window framework hand each other besides the
// result record: the window that receives results (the current page), the main
// window, and each sign-in's session for the session watch. Both sides reach
// them here, so the window framework does not link the service client.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "win/types.h"

namespace net {

void SetCurrentPageProvider(std::function<HWND()> provider);
HWND CurrentPageWindow();
void SetMainWindow(HWND hwnd);
HWND MainWindow();

// Session watch of the window framework: (user id, session id) of every sign-in.
void SetSessionSaver(std::function<void(int64_t, const std::string&)> saver);
void SaveSession(int64_t userId, const std::string& sessionId);

}  // namespace net
