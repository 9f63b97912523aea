#include "devicelist/play_checks.h"

#include "PlayerManager/play_wnd_mgr.h"
#include "win/sysinfo.h"

namespace devlist {

int SyncPlayLimit(double availableGiB) { return static_cast<int>(availableGiB * 1000 / 4); }

PlayVerdict CheckPlay(const PadInfo* pad, const PlayContext& context) {
  if (context.playBusy) return PlayVerdict::kBusy;
  if (context.syncMode && context.checkedCount < 1) return PlayVerdict::kSyncNoneChecked;
  if (!pad) return PlayVerdict::kNotFound;
  if (pad->expireTime < context.serverTimeMs) return PlayVerdict::kExpired;
  if (context.syncMode && !context.syncStarted && context.checkedCount > SyncPlayLimit(context.availableGiB))
    return PlayVerdict::kTooManyForMemory;
  return PlayVerdict::kPlay;
}

double AvailableMemoryGiB() {
  MEMORYSTATUSEX status;
  if (!GlobalMemoryStatusEx(&status)) return 0;
  return static_cast<double>(status.ullAvailPhys) / (1024.0 * 1024.0 * 1024.0);
}

bool HandPadToPlay(HWND, const PadInfo& pad) {
  PlayWndMgr::Instance()->Play(pad);
  return true;
}

}  // namespace devlist
