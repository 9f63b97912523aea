#include "playkit/Play/tool_bar_actions.h"

#include "MsgBox/MsgBoxWnds.h"
#include "PlaySingleApi.h"
#include "PlaySyncApi.h"
#include "playkit/Play/connection_recovery.h"
#include "playkit/Play/group_control.h"
#include "playkit/Play/handler_calls.h"
#include "playkit/Play/play_params.h"
#include "playkit/Play/play_texts.h"
#include "playkit/Play/screen_direction.h"
#include "playkit/PlayerManager/yun_player.h"

namespace {

constexpr int kKeyPress = 3;
constexpr int kKeyVolumeUp = 115;
constexpr int kKeyVolumeDown = 114;
constexpr int kLiveStreamInput = 1;  // the pad's camera fed from the PC
constexpr int kNeighbourToastFont = 2;

}  // namespace

void ToolBarActions::VolumeUp() { sink_.sendKey(kKeyPress, kKeyVolumeUp); }

void ToolBarActions::VolumeDown() { sink_.sendKey(kKeyPress, kKeyVolumeDown); }

void ToolBarActions::OpenClipboard() {
  const PlayParams& p = parts_.params;
  const int direction = parts_.direction.Value();
  if (auto* handler = parts_.calls.Single())
    handler->OnSendOnClipBoardClick(p.padId, direction);
  else if (auto* group = parts_.calls.SyncInSyncMode())
    group->OnSendOnClipBoardClick(sink_.hwnd(), p.padCode.c_str(), p.padId, direction);
}

void ToolBarActions::Screenshot() {
  if (sink_.shotWaitRunning()) return;  // the button rests
  const PlayParams& p = parts_.params;
  const int rotation = parts_.direction.Landscape() ? 90 : 0;
  if (auto* handler = parts_.calls.Single())
    handler->OnSendScreenshot(rotation);
  else if (auto* group = parts_.calls.SyncInSyncMode())
    group->OnSendScreenshot(p.padCode.c_str(), p.wndRole, rotation);
}

void ToolBarActions::Restart() {
  const PlayParams& p = parts_.params;
  // The drop that follows is the restart, not a fault: its box says so.
  if (auto* handler = parts_.calls.Single()) {
    parts_.recovery.RestartStarted();
    handler->OnSendDeepReboot(p.padId);
  } else if (auto* group = parts_.calls.SyncInSyncMode()) {
    parts_.recovery.RestartStarted();
    group->OnRecvReboot(p.padCode.c_str(), p.wndRole);
  }
}

void ToolBarActions::Reset() {
  const HWND self = sink_.hwnd();
  MsgBoxWnd box(self);
  box.SetTitle(playkit::PlayText(L"id_text_play_recovery").c_str());
  box.SetContent(playkit::PlayText(L"id_text_play_recovery_confirm").c_str());
  box.ShowCancel();
  box.CenterWindow();
  box.ShowModal();
  if (!::IsWindow(self) || !box.IsConfirmed()) return;
  const PlayParams& p = parts_.params;
  if (auto* handler = parts_.calls.Single())
    handler->OnSendReset();
  else if (auto* group = parts_.calls.SyncInSyncMode())
    group->OnRecvReset(p.padCode.c_str(), p.wndRole);
}

void ToolBarActions::Shake() {
  auto session = sink_.session();
  if (parts_.params.macroMode || !session || !session->connected.load()) return;
  // A few strong sideways readings, then the phone at rest again.
  constexpr float kGravity = 9.8f, kSwing = 20.0f;
  for (float x : {kSwing, -kSwing, kSwing, -kSwing}) {
    session->view_sendInputAccelerometer(x, 0, kGravity);
    parts_.group.ForwardShake(x, 0, kGravity);
  }
  session->view_sendInputAccelerometer(0, 0, kGravity);
  parts_.group.ForwardShake(0, 0, kGravity);
}

void ToolBarActions::PreviousPad() {
  atFirstPad_ = true;  // should no pad come, this one is the first
  if (auto* handler = parts_.calls.Single()) handler->OnSendGetNextPadInfo(false);
}

void ToolBarActions::NextPad() {
  atFirstPad_ = false;
  if (auto* handler = parts_.calls.Single()) handler->OnSendGetNextPadInfo(true);
}

void ToolBarActions::NoNeighbour() {
  sink_.report(atFirstPad_ ? "firstpadtoast_report" : "lastpadtoast_report");
  sink_.toast(atFirstPad_ ? L"id_text_currently_first_device" : L"id_text_currently_last_device", kNeighbourToastFont);
}

void ToolBarActions::LiveStream() {
  int width = 0, height = 0;
  sink_.frameSize(width, height);
  if (auto* handler = parts_.calls.Single())
    handler->OnSendLiveStream(kLiveStreamInput, width, height);
  else if (auto* group = parts_.calls.SyncInSyncMode())
    group->OnSendLiveStream(parts_.params.padCode.c_str(), kLiveStreamInput, width, height);
}

void ToolBarActions::ArrangeWindows() {
  if (auto* handler = parts_.calls.Single())
    handler->OnSendBatchAddApp();
  else if (auto* group = parts_.calls.SyncInSyncMode())
    group->OnSendBatchAddApp();
}

void ToolBarActions::Gps() {
  const PlayParams& p = parts_.params;
  if (auto* handler = parts_.calls.Single())
    handler->OnSendPadIds(p.padId);
  else if (auto* group = parts_.calls.SyncInSyncMode())
    group->OnSendPadIds(p.padCode.c_str(), std::to_string(p.padId).c_str(), p.wndRole);
}
