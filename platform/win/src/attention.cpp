// Flashing and beeps have no device here: they are recorded for tests.
#include <mutex>
#include <utility>
#include <vector>

#include "internal.h"
#include "shared.h"
#include "win/test.h"

namespace {
struct AttentionState {
  std::mutex mutex;
  std::vector<FLASHWINFO> flashes;
  std::vector<UINT> beeps;
};

AttentionState& St() {
  static AttentionState& s = zu::win::detail::Shared<AttentionState>("attention");
  return s;
}
}  // namespace

BOOL FlashWindowEx(const FLASHWINFO* info) {
  if (!info || !IsWindow(info->hwnd)) return FALSE;
  std::lock_guard<std::mutex> lock(St().mutex);
  St().flashes.push_back(*info);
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
  std::lock_guard<std::mutex> lock(St().mutex);
  St().beeps.push_back(type);
  return TRUE;
}

namespace zu::win::test {

std::vector<FLASHWINFO> TakeFlashes() {
  std::lock_guard<std::mutex> lock(St().mutex);
  return std::exchange(St().flashes, {});
}

std::vector<UINT> TakeBeeps() {
  std::lock_guard<std::mutex> lock(St().mutex);
  return std::exchange(St().beeps, {});
}

}  // namespace zu::win::test
