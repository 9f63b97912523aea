// The play windows' place in the stacking order against the main window.
#include <algorithm>

#include "PlayerManager/play_wnd_mgr.h"
#include "Util/message_window.h"
#include "win/window.h"

std::vector<HWND> PlayWndMgr::ShownLowestFirst() {
  std::vector<HWND> shown;
  for (const auto& [pad, hwnd] : GetWnds())
    if (IsWindow(hwnd) && IsWindowVisible(hwnd) && std::find(shown.begin(), shown.end(), hwnd) == shown.end())
      shown.push_back(hwnd);
  if (shown.empty()) return shown;
  // This process's windows keep their order among themselves; the others' order is not known.
  HWND lowest = nullptr;
  for (HWND hwnd : shown)
    if ((lowest = GetWindow(hwnd, GW_HWNDLAST)) != nullptr) break;
  std::vector<HWND> stacked;
  for (HWND w = lowest; w; w = GetWindow(w, GW_HWNDPREV))
    if (std::find(shown.begin(), shown.end(), w) != shown.end()) stacked.push_back(w);
  for (HWND hwnd : shown)
    if (std::find(stacked.begin(), stacked.end(), hwnd) == stacked.end()) stacked.insert(stacked.begin(), hwnd);
  return stacked;
}

bool PlayWndMgr::InFrontOf(HWND main) {
  if (!main || !IsWindow(main)) return false;
  const std::vector<HWND> shown = ShownLowestFirst();
  for (HWND above = GetWindow(GetAncestor(main, GA_ROOT), GW_HWNDPREV); above; above = GetWindow(above, GW_HWNDPREV))
    if (std::find(shown.begin(), shown.end(), above) != shown.end()) return true;
  return false;
}

void PlayWndMgr::RaiseShown() {
  for (HWND hwnd : ShownLowestFirst())
    SetWindowPos(hwnd, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
}

void PlayWndMgr::KeepOnTop(HWND main) {
  RaiseShown();
  // One follow-up pending at a time: a second request meanwhile is covered by it.
  CMessageWindow::Instance()->PostDelayedTask(main, kKeepOnTopFollowUpMs, reinterpret_cast<std::uintptr_t>(this) + 1,
                                              [this] { RaiseShown(); });
}
