#include "devicelist/play_checks.h"

#include "MsgBox/MsgBox.h"
#include "devicelist/device_texts.h"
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

bool HandPadToPlay(HWND owner, const PadInfo&) {
  MsgBoxParams params;
  params.parent = owner;
  params.text = Text("id_text_play_not_ready");
  params.width = 300;
  params.height = 180;
  ShowMsgBox(params);
  return false;
}

}  // namespace devlist
