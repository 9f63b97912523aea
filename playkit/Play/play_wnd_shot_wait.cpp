// The screenshot wait: after the main client took and saved the shots the
// screenshot button rests, counting its seconds down on its image, and the
// folder button carries the new-shot mark until the folder is opened.
#include "playkit/Play/ToolBar/tool_bar_ui.h"
#include "playkit/Play/play_ui_wnd.h"
#include "Util/message_window.h"
#include "playkit/Util/play_services.h"

namespace {
constexpr UINT kShotWaitStepMs = 1000;
}  // namespace

void PlayUIWnd::ShowShotWaiting() {
  // The host calls from its channel thread; the bar is the UI thread's.
  CMessageWindow::Instance()->PostTask(GetHWND(), [this] {
    if (toolBar_) toolBar_->SetNewShotMark(true);
    ShowShutcutWaiting();
  });
}

void PlayUIWnd::UpdateDirImg(int direction) {
  CMessageWindow::Instance()->PostTask(GetHWND(), [this, direction] { TellToolBarDirection(direction == 1); });
}

void PlayUIWnd::ShowShutcutWaiting() {
  // A wait already running starts over.
  ::KillTimer(GetHWND(), kShotWaitTimer);
  shotWaitLeft_ = kShotWaitSeconds;
  if (toolBar_) toolBar_->SetShotCountdown(shotWaitLeft_);
  ::SetTimer(GetHWND(), kShotWaitTimer, kShotWaitStepMs, nullptr);
}

void PlayUIWnd::ShotWaitTick() {
  if (--shotWaitLeft_ > 0) {
    if (toolBar_) toolBar_->SetShotCountdown(shotWaitLeft_);
    return;
  }
  EndShotWaiting();
}

void PlayUIWnd::EndShotWaiting() {
  ::KillTimer(GetHWND(), kShotWaitTimer);
  shotWaitLeft_ = 0;
  if (toolBar_) toolBar_->SetShotCountdown(0);
}
