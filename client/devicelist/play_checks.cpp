/*
 * Decides whether a pad may be played and passes it on to play management. CheckPlay judges only
 * the pad and the values its caller put into PlayContext, while PlaysEnded, PlayBusy and
 * HandPadToPlay turn to the play managers directly.
 */
#include "devicelist/play_checks.h"

#include "MsgBox/MsgBox.h"
#include "PlayerManager/play_wnd_mgr.h"
#include "SyncPlay/yun_play_manager.h"
#include "devicelist/device_texts.h"
#include "win/sysinfo.h"

namespace devlist {

// 2 GiB give 2 * 1000 / 4 = 500 pads; 0.01 GiB give 2.5, cut to 2.
int SyncPlayLimit(double availableGiB) { return static_cast<int>(availableGiB * 1000 / 4); }

PlayVerdict CheckPlay(const PadInfo* pad, const PlayContext& context) {
  // The order settles which reason is reported when several apply, and the null check must stay
  // ahead of the first use of pad.
  if (context.playBusy) return PlayVerdict::kBusy;
  if (context.syncMode && context.checkedCount < 1) return PlayVerdict::kSyncNoneChecked;
  if (!pad) return PlayVerdict::kNotFound;
  // A pad expiring exactly at the server time still passes.
  if (pad->expireTime < context.serverTimeMs) return PlayVerdict::kExpired;
  // Once sync play has started the limit no longer applies. Before that, 0.5 GiB allow 125 checked
  // pads and refuse 126.
  if (context.syncMode && !context.syncStarted && context.checkedCount > SyncPlayLimit(context.availableGiB))
    return PlayVerdict::kTooManyForMemory;
  return PlayVerdict::kPlay;
}

double AvailableMemoryGiB() {
  MEMORYSTATUSEX status;
  if (!GlobalMemoryStatusEx(&status)) return 0;
  return static_cast<double>(status.ullAvailPhys) / (1024.0 * 1024.0 * 1024.0);
}

bool PlaysEnded(HWND owner) {
  auto box = [owner](const char* textId) {
    MsgBoxParams params;
    params.parent = owner;
    params.text = Text(textId);
    params.width = 300;
    params.height = 180;
    ShowMsgBox(params);
  };
  if (YunPlayManager::Instance()->IsSyncPlaying()) {
    box("id_text_please_end_playback_first");
    return false;
  }
  if (PlayWndMgr::Instance()->GetPlayCount() == 0) return true;
  // Still answers false after closing the windows; a later call gives true once the play count is
  // 0.
  PlayWndMgr::Instance()->CloseAll();
  box("id_text_ending_playback_please_wait");
  return false;
}

bool HandPadToPlay(HWND, const PadInfo& pad) { return PlayWndMgr::Instance()->Play(pad); }

bool PlayBusy() {
  play::GroupPlayControl* group = PlayWndMgr::Instance()->Group();
  return group && group->IsBusy();
}

}  // namespace devlist
