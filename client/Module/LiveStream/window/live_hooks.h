// What the live-stream windows take from group control, registered at start-up: whether a group
// session plays.
#pragma once

#include <functional>
#include <string>

namespace live {

struct LiveHooks {
  // Group-control play runs: the requests name the device list's checked pads instead of the window's own.
  std::function<bool()> isGroupPlaying;
};

void SetLiveHooks(LiveHooks hooks);
const LiveHooks& GetLiveHooks();

// The "padIds" of a request: the checked pads in group-control play, else the pad's id (empty when the
// pad is not in the store).
std::string MakePadIds(const std::string& padCode);
// The language text of id (the id itself when the table has none).
std::wstring LiveText(const char* id);

}  // namespace live
