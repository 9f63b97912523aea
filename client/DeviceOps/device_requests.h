// Requests of the batch operations: each is addressed to the main window,
// whose waiting animation runs until the reply comes.
#pragma once

#include <string>

#include "win/types.h"

namespace deviceops {

// The key under which a batch reboot carries the minutes between its batches.
inline constexpr const char* kRebootDelayKey = "delayTime";

// 45: reboot the pads; a delay above 0 reboots them in batches that far apart.
int ReqRebootPads(HWND target, const std::string& padIds, int delay);
// 44: reset the pads to their factory state.
int ReqResetPads(HWND target, const std::string& padIds);

}  // namespace deviceops
