// Flashing and beeps have no device here: they are recorded for tests.
#include <mutex>
#include <utility>
#include <vector>

#include "internal.h"
#include "win/test.h"

namespace {
std::mutex gMutex;
std::vector<FLASHWINFO> gFlashes;
std::vector<UINT> gBeeps;
}  // namespace

BOOL FlashWindowEx(const FLASHWINFO* info) {
  if (!info || !IsWindow(info->hwnd)) return FALSE;
  std::lock_guard<std::mutex> lock(gMutex);
  gFlashes.push_back(*info);
  return FALSE;  // "was not active before the call"
}

BOOL FlashWindow(HWND hwnd, BOOL invert) {
  FLASHWINFO info;
  info.hwnd = hwnd;
  info.dwFlags = invert ? FLASHW_ALL : FLASHW_STOP;
  info.uCount = 1;
  return FlashWindowEx(&info);
}

BOOL MessageBeep(UINT type) {
  std::lock_guard<std::mutex> lock(gMutex);
  gBeeps.push_back(type);
  return TRUE;
}

namespace zu::win::test {

std::vector<FLASHWINFO> TakeFlashes() {
  std::lock_guard<std::mutex> lock(gMutex);
  return std::exchange(gFlashes, {});
}

std::vector<UINT> TakeBeeps() {
  std::lock_guard<std::mutex> lock(gMutex);
  return std::exchange(gBeeps, {});
}

}  // namespace zu::win::test
