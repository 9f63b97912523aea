// What decides whether a pad can be played from the device area, and the
// hand-over to play management.
#pragma once

#include <cstdint>

#include "PadStore/pad_info.h"
#include "win/types.h"

namespace devlist {

enum class PlayVerdict {
  kPlay,
  kBusy,  // play management is switching modes: the main window says so (21085)
  kSyncNoneChecked,
  kNotFound,
  kExpired,
  kTooManyForMemory,
};

struct PlayContext {
  bool playBusy = false;
  bool syncMode = false;
  bool syncStarted = false;
  int checkedCount = 0;
  double availableGiB = 0;
  int64_t serverTimeMs = 0;
};

// 250 pads for each GiB of available memory, truncated.
int SyncPlayLimit(double availableGiB);
// pad is null when the store does not hold it.
PlayVerdict CheckPlay(const PadInfo* pad, const PlayContext& context);
// Available physical memory of the machine in GiB.
double AvailableMemoryGiB();

// Whether a change that play must not see may go ahead: not while group control plays (the user is told to
// end it); open play windows are asked to close and the user to wait. True when nothing plays.
bool PlaysEnded(HWND owner);

// Hands a pad that passed the checks to play management; false when it refuses.
bool HandPadToPlay(HWND owner, const PadInfo& pad);
// Play management is switching modes (a group is stopping): no pad may be played now.
bool PlayBusy();

}  // namespace devlist
