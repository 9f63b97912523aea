// Notification-area icon state.
#include "win/tray.h"
#include "shared.h"

#include <map>
#include <mutex>

#include "win/error.h"
#include "win/test.h"
#include "win/window.h"

namespace {

// An icon is identified by its window together with its id, so two windows may use the same uID.
struct TrayState {
  std::mutex mutex;
  std::map<std::pair<HWND, UINT>, NOTIFYICONDATAW> icons;
};

TrayState& St() {
  static TrayState& s = zu::win::detail::Shared<TrayState>("tray");
  return s;
}

}  // namespace

BOOL Shell_NotifyIconW(DWORD message, PNOTIFYICONDATAW data) {
  if (!data) return FALSE;
  // Held for the whole call, which keeps the iterator found below valid until it is used or
  // erased.
  std::lock_guard<std::mutex> lock(St().mutex);
  const auto key = std::make_pair(data->hWnd, data->uID);
  auto it = St().icons.find(key);
  switch (message) {
    case NIM_ADD:
      // Adding fails for a key already present, so a caller must use NIM_MODIFY or delete first,
      // and also for a handle that is not a window.
      if (it != St().icons.end() || !IsWindow(data->hWnd)) return FALSE;
      St().icons[key] = *data;
      return TRUE;
    case NIM_MODIFY: {
      if (it == St().icons.end()) return FALSE;
      NOTIFYICONDATAW& icon = it->second;
      // Only the members named by the flags change.
      if (data->uFlags & NIF_MESSAGE) icon.uCallbackMessage = data->uCallbackMessage;
      if (data->uFlags & NIF_ICON) icon.hIcon = data->hIcon;
      if (data->uFlags & NIF_TIP) std::copy(std::begin(data->szTip), std::end(data->szTip), icon.szTip);
      // Only masked bits change: with old state 1, mask 2 and new state 2 the result is 3.
      if (data->uFlags & NIF_STATE)
        icon.dwState = (icon.dwState & ~data->dwStateMask) | (data->dwState & data->dwStateMask);
      if (data->uFlags & NIF_INFO) {
        std::copy(std::begin(data->szInfo), std::end(data->szInfo), icon.szInfo);
        std::copy(std::begin(data->szInfoTitle), std::end(data->szInfoTitle), icon.szInfoTitle);
        icon.dwInfoFlags = data->dwInfoFlags;
      }
      // Flags accumulate, so a member set by an earlier call stays marked as valid.
      icon.uFlags |= data->uFlags;
      return TRUE;
    }
    case NIM_DELETE:
      if (it == St().icons.end()) return FALSE;
      St().icons.erase(it);
      return TRUE;
    case NIM_SETVERSION:
    // Nothing is stored for these two; the result only tells whether the icon exists.
    case NIM_SETFOCUS: return it != St().icons.end() ? TRUE : FALSE;
    default: SetLastError(ERROR_INVALID_PARAMETER); return FALSE;
  }
}

namespace zu::win::test {

// Returns copies in key order, so the caller can inspect them without the lock.
std::vector<NOTIFYICONDATAW> TrayIcons() {
  std::lock_guard<std::mutex> lock(St().mutex);
  std::vector<NOTIFYICONDATAW> out;
  for (const auto& [k, v] : St().icons) out.push_back(v);
  return out;
}

}  // namespace zu::win::test
