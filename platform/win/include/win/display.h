// Monitors, work area, metrics and DPI. The layer has one primary monitor
// (1920x1080, work area without a 40-pixel task bar, 96 DPI) unless a test or
// the display backend sets others through win/test.h.
#pragma once

#include "win/api.h"
#include "win/types.h"

ZU_WIN_API_BEGIN

struct MONITORINFO {
  DWORD cbSize = sizeof(MONITORINFO);
  RECT rcMonitor{};
  RECT rcWork{};
  DWORD dwFlags = 0;
};
using LPMONITORINFO = MONITORINFO*;
struct MONITORINFOEXW : MONITORINFO {
  WCHAR szDevice[32] = {};
};

using MONITORENUMPROC = BOOL (*)(HMONITOR, HDC, LPRECT, LPARAM);

HMONITOR MonitorFromWindow(HWND hwnd, DWORD flags);
HMONITOR MonitorFromPoint(POINT pt, DWORD flags);
HMONITOR MonitorFromRect(const RECT* rect, DWORD flags);
BOOL GetMonitorInfoW(HMONITOR monitor, LPMONITORINFO info);
BOOL EnumDisplayMonitors(HDC hdc, const RECT* clip, MONITORENUMPROC proc, LPARAM data);
int GetSystemMetrics(int index);
BOOL SystemParametersInfoW(UINT action, UINT uiParam, LPVOID pvParam, UINT winIni);
UINT GetDpiForWindow(HWND hwnd);
UINT GetDpiForSystem();
// The monitor's DPI (both axes alike; every DPI kind answers the same); FALSE for no monitor of the layer.
BOOL GetMonitorDpi(HMONITOR monitor, UINT* dpiX, UINT* dpiY);
// Device caps: LOGPIXELSX/LOGPIXELSY give the primary monitor's DPI; hdc may be null.
int GetDeviceCaps(HDC hdc, int index);
HDC GetDC(HWND hwnd);
int ReleaseDC(HWND hwnd, HDC hdc);

ZU_WIN_API_END
