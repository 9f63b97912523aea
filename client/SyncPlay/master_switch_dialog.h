// The question put when a pad is played while group control already shows
// its master's window: the pad opens as the one non-master window (in place
// of the one that is open, when there is one). The user may say not to be
// asked again ("SyncPop"/"PopSecondMsgBox" of the user's settings).
#pragma once

#include "win/types.h"

namespace sync_play {

// holding: the windows group control shows (1: the master only, 2: a non-master too). True when the
// pad is to open as the non-master window; asks over owner unless the user said not to ask.
bool AskOpenAsNonMaster(HWND owner, int holding);

bool IsPopSecondMsgBoxOn();
void SetPopSecondMsgBox(bool on);

}  // namespace sync_play
