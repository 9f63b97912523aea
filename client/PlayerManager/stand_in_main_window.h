// What the play management tests share: a plain window of this process that stands for the main window
// (play management posts and sends to it) while it lives.
#pragma once

#include "RequestRecord/window_hooks.h"
#include "win/window.h"

namespace playtest {

struct StandInMainWindow {
  StandInMainWindow() {
    WNDCLASSEXW wc{};
    wc.lpfnWndProc = DefWindowProcW;
    wc.lpszClassName = L"StandInMainWindow";
    RegisterClassExW(&wc);  // an existing class is reused
    hwnd = CreateWindowExW(0, L"StandInMainWindow", L"", 0, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
    net::SetMainWindow(hwnd);
  }
  ~StandInMainWindow() {
    net::SetMainWindow(nullptr);
    if (IsWindow(hwnd)) DestroyWindow(hwnd);
  }
  StandInMainWindow(const StandInMainWindow&) = delete;
  StandInMainWindow& operator=(const StandInMainWindow&) = delete;
  HWND hwnd = nullptr;
};

}  // namespace playtest
