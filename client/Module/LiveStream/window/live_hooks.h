// What the live-stream windows take from subsystems above them, registered at start-up: group control's
// state with its checked pads, the one-button notice box, and the upload window preset to a pad.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "win/types.h"

namespace live {

struct LiveHooks {
  // Group-control play runs: the requests name the checked pads instead of the window's own.
  std::function<bool()> isGroupPlaying;
  std::function<std::vector<std::int64_t>()> checkedPadIds;
  // The notice box with one button over owner (title may be empty).
  std::function<void(HWND owner, const std::wstring& content, const std::wstring& title)> noticeBox;
  // Shows the main window's upload window with this pad as its only target; false when there is none.
  std::function<bool(const std::string& padCode)> uploadToPad;
};

void SetLiveHooks(LiveHooks hooks);
const LiveHooks& GetLiveHooks();

// The "padIds" of a request: the checked pads in group-control play, else the pad's id (empty when the
// pad is not in the store).
std::string MakePadIds(const std::string& padCode);
// The notice box through the hook, a plain message box without one.
void ShowNoticeBox(HWND owner, const std::wstring& content, const std::wstring& title = std::wstring());
// The language text of id (the id itself when the table has none).
std::wstring LiveText(const char* id);

}  // namespace live
