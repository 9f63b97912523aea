// Notification-area icon state.
#include "win/tray.h"

#include <map>
#include <mutex>

#include "win/error.h"
#include "win/test.h"
#include "win/window.h"

namespace {

std::mutex gMutex;
std::map<std::pair<HWND, UINT>, NOTIFYICONDATAW> gIcons;

}  // namespace

BOOL Shell_NotifyIconW(DWORD message, PNOTIFYICONDATAW data) {
  if (!data) return FALSE;
  std::lock_guard<std::mutex> lock(gMutex);
  const auto key = std::make_pair(data->hWnd, data->uID);
  auto it = gIcons.find(key);
  switch (message) {
    case NIM_ADD:
      if (it != gIcons.end() || !IsWindow(data->hWnd)) return FALSE;
      gIcons[key] = *data;
      return TRUE;
    case NIM_MODIFY: {
      if (it == gIcons.end()) return FALSE;
      NOTIFYICONDATAW& icon = it->second;
      // Only the members named by the flags change.
      if (data->uFlags & NIF_MESSAGE) icon.uCallbackMessage = data->uCallbackMessage;
      if (data->uFlags & NIF_ICON) icon.hIcon = data->hIcon;
      if (data->uFlags & NIF_TIP) std::copy(std::begin(data->szTip), std::end(data->szTip), icon.szTip);
      if (data->uFlags & NIF_STATE) icon.dwState = (icon.dwState & ~data->dwStateMask) | (data->dwState & data->dwStateMask);
      if (data->uFlags & NIF_INFO) {
        std::copy(std::begin(data->szInfo), std::end(data->szInfo), icon.szInfo);
        std::copy(std::begin(data->szInfoTitle), std::end(data->szInfoTitle), icon.szInfoTitle);
        icon.dwInfoFlags = data->dwInfoFlags;
      }
      icon.uFlags |= data->uFlags;
      return TRUE;
    }
    case NIM_DELETE:
      if (it == gIcons.end()) return FALSE;
      gIcons.erase(it);
      return TRUE;
    case NIM_SETVERSION:
    case NIM_SETFOCUS:
      return it != gIcons.end() ? TRUE : FALSE;
    default:
      SetLastError(ERROR_INVALID_PARAMETER);
      return FALSE;
  }
}

namespace zu::win::test {

std::vector<NOTIFYICONDATAW> TrayIcons() {
  std::lock_guard<std::mutex> lock(gMutex);
  std::vector<NOTIFYICONDATAW> out;
  for (const auto& [k, v] : gIcons) out.push_back(v);
  return out;
}

}  // namespace zu::win::test
