// Monitor table of the layer (settable for tests and by a display backend).
#include "win/display.h"
#include "shared.h"

#include <algorithm>
#include <mutex>
#include <vector>

#include "internal.h"
#include "win/error.h"
#include "win/test.h"

namespace {

struct Monitor {
  RECT rect;
  RECT work;
  UINT dpi;
};

struct DisplayState {
  std::mutex mutex;
  std::vector<Monitor> monitors{{RECT{0, 0, 1920, 1080}, RECT{0, 0, 1920, 1040}, 96}};
};

DisplayState& St() {
  static DisplayState& s = zu::win::detail::Shared<DisplayState>("display");
  return s;
}

HMONITOR HandleOf(std::size_t i) { return reinterpret_cast<HMONITOR>(static_cast<std::uintptr_t>(0x10000 + i)); }

bool IndexOf(HMONITOR h, std::size_t* i) {
  const auto v = reinterpret_cast<std::uintptr_t>(h);
  if (v < 0x10000 || v - 0x10000 >= St().monitors.size()) return false;
  *i = v - 0x10000;
  return true;
}

long Distance(const RECT& r, POINT p) {
  const long dx = p.x < r.left ? r.left - p.x : (p.x >= r.right ? p.x - r.right + 1 : 0);
  const long dy = p.y < r.top ? r.top - p.y : (p.y >= r.bottom ? p.y - r.bottom + 1 : 0);
  return dx * dx + dy * dy;
}

HMONITOR FromPointLocked(POINT pt, DWORD flags) {
  std::size_t best = 0;
  long bestDistance = -1;
  for (std::size_t i = 0; i < St().monitors.size(); ++i) {
    const long d = Distance(St().monitors[i].rect, pt);
    if (d == 0) return HandleOf(i);
    if (bestDistance < 0 || d < bestDistance) {
      bestDistance = d;
      best = i;
    }
  }
  if (flags == MONITOR_DEFAULTTONULL) return nullptr;
  return HandleOf(flags == MONITOR_DEFAULTTOPRIMARY ? 0 : best);
}

}  // namespace

namespace zu::win::detail {
RECT PrimaryWorkArea() {
  std::lock_guard<std::mutex> lock(St().mutex);
  return St().monitors[0].work;
}
}  // namespace zu::win::detail

HMONITOR MonitorFromPoint(POINT pt, DWORD flags) {
  std::lock_guard<std::mutex> lock(St().mutex);
  return FromPointLocked(pt, flags);
}

HMONITOR MonitorFromRect(const RECT* rect, DWORD flags) {
  if (!rect) return MonitorFromPoint(POINT{}, flags);
  std::lock_guard<std::mutex> lock(St().mutex);
  // The monitor with the largest overlap; else the nearest to the centre.
  long bestArea = 0;
  std::size_t best = 0;
  for (std::size_t i = 0; i < St().monitors.size(); ++i) {
    const RECT& m = St().monitors[i].rect;
    const long w = std::min(m.right, rect->right) - std::max(m.left, rect->left);
    const long h = std::min(m.bottom, rect->bottom) - std::max(m.top, rect->top);
    if (w > 0 && h > 0 && w * h > bestArea) {
      bestArea = w * h;
      best = i;
    }
  }
  if (bestArea > 0) return HandleOf(best);
  return FromPointLocked(POINT{(rect->left + rect->right) / 2, (rect->top + rect->bottom) / 2}, flags);
}

HMONITOR MonitorFromWindow(HWND hwnd, DWORD flags) {
  RECT r;
  if (!GetWindowRect(hwnd, &r))
    return flags == MONITOR_DEFAULTTONULL ? nullptr : MonitorFromPoint(POINT{}, MONITOR_DEFAULTTOPRIMARY);
  return MonitorFromRect(&r, flags);
}

BOOL GetMonitorInfoW(HMONITOR monitor, LPMONITORINFO info) {
  std::lock_guard<std::mutex> lock(St().mutex);
  std::size_t i;
  if (!info || !IndexOf(monitor, &i)) return FALSE;
  info->rcMonitor = St().monitors[i].rect;
  info->rcWork = St().monitors[i].work;
  info->dwFlags = i == 0 ? MONITORINFOF_PRIMARY : 0;
  if (info->cbSize >= sizeof(MONITORINFOEXW)) {
    const std::wstring name = L"\\\\.\\DISPLAY" + std::to_wstring(i + 1);
    auto* ex = static_cast<MONITORINFOEXW*>(info);
    std::fill(std::begin(ex->szDevice), std::end(ex->szDevice), L'\0');
    std::copy(name.begin(), name.end(), ex->szDevice);
  }
  return TRUE;
}

BOOL EnumDisplayMonitors(HDC, const RECT*, MONITORENUMPROC proc, LPARAM data) {
  std::vector<Monitor> copy;
  {
    std::lock_guard<std::mutex> lock(St().mutex);
    copy = St().monitors;
  }
  for (std::size_t i = 0; i < copy.size(); ++i)
    if (!proc(HandleOf(i), nullptr, &copy[i].rect, data)) break;
  return TRUE;
}

int GetSystemMetrics(int index) {
  std::lock_guard<std::mutex> lock(St().mutex);
  const RECT& p = St().monitors[0].rect;
  RECT v = p;
  for (const auto& m : St().monitors) {
    v.left = std::min(v.left, m.rect.left);
    v.top = std::min(v.top, m.rect.top);
    v.right = std::max(v.right, m.rect.right);
    v.bottom = std::max(v.bottom, m.rect.bottom);
  }
  switch (index) {
    case SM_CXSCREEN: return p.right - p.left;
    case SM_CYSCREEN: return p.bottom - p.top;
    case SM_CXVIRTUALSCREEN: return v.right - v.left;
    case SM_CYVIRTUALSCREEN: return v.bottom - v.top;
    case 76: return v.left;  // SM_XVIRTUALSCREEN
    case 77: return v.top;   // SM_YVIRTUALSCREEN
    case SM_CMONITORS: return static_cast<int>(St().monitors.size());
    default: return 0;
  }
}

BOOL SystemParametersInfoW(UINT action, UINT, LPVOID pvParam, UINT) {
  if (action == SPI_GETWORKAREA && pvParam) {
    *static_cast<RECT*>(pvParam) = zu::win::detail::PrimaryWorkArea();
    return TRUE;
  }
  SetLastError(ERROR_INVALID_PARAMETER);
  return FALSE;
}

UINT GetDpiForWindow(HWND hwnd) {
  HMONITOR m = MonitorFromWindow(hwnd, MONITOR_DEFAULTTONEAREST);
  std::lock_guard<std::mutex> lock(St().mutex);
  std::size_t i;
  return IndexOf(m, &i) ? St().monitors[i].dpi : St().monitors[0].dpi;
}

BOOL GetMonitorDpi(HMONITOR monitor, UINT* dpiX, UINT* dpiY) {
  std::lock_guard<std::mutex> lock(St().mutex);
  std::size_t i;
  if (!dpiX || !dpiY || !IndexOf(monitor, &i)) return FALSE;
  *dpiX = *dpiY = St().monitors[i].dpi;
  return TRUE;
}

UINT GetDpiForSystem() {
  std::lock_guard<std::mutex> lock(St().mutex);
  return St().monitors[0].dpi;
}

int GetDeviceCaps(HDC, int index) {
  if (index == LOGPIXELSX || index == LOGPIXELSY) return static_cast<int>(GetDpiForSystem());
  return 0;
}

// The layer has no screen device context; the token only answers GetDeviceCaps.
HDC GetDC(HWND) { return reinterpret_cast<HDC>(static_cast<std::uintptr_t>(0xDC)); }

int ReleaseDC(HWND, HDC) { return 1; }

namespace zu::win::test {

void SetPrimaryMonitor(const RECT& monitor, const RECT& workArea, UINT dpi) {
  std::lock_guard<std::mutex> lock(St().mutex);
  St().monitors[0] = Monitor{monitor, workArea, dpi};
}

void AddMonitor(const RECT& monitor, const RECT& workArea, UINT dpi) {
  std::lock_guard<std::mutex> lock(St().mutex);
  St().monitors.push_back(Monitor{monitor, workArea, dpi});
}

void ResetMonitors() {
  std::lock_guard<std::mutex> lock(St().mutex);
  St().monitors = {{RECT{0, 0, 1920, 1080}, RECT{0, 0, 1920, 1040}, 96}};
}

}  // namespace zu::win::test
