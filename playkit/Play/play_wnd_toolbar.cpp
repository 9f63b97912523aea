// What each item of the play window's tool bar and more bar does.
#include <array>

#include "MsgBox/MsgBoxWnds.h"
#include "playkit/Play/play_settings.h"
#include "playkit/Play/play_ui_wnd.h"
#include "playkit/Play/VideoImage/video_image_ui.h"
#include "PlaySingleApi.h"
#include "PlaySyncApi.h"  // Group control
#include "playkit/PlayerManager/yun_player.h"
#include "playkit/Util/play_services.h"
#include "playkit/Util/tool_path.h"
#include "playkit/Play/play_texts.h"

using namespace DuiLib;

namespace {

constexpr int kKeyPress = 3;
constexpr int kKeyVolumeUp = 115;
constexpr int kKeyVolumeDown = 114;
constexpr int kLiveStreamInput = 1;  // the pad's camera fed from the PC
constexpr int kNeighbourToastFont = 2;

}  // namespace

void PlayUIWnd::CreateToolBars() {
  const bool recordBar = DataManager::Instance()->syncMode.load() || params_.showRecord;
  if (toolBars_.Create(GetHWND(), recordBar, direction_.Landscape())) RelayoutBars();
}

CToolTipsUI* PlayUIWnd::ToolTips() const { return tips_.Tip(); }

void PlayUIWnd::OnToolVolumeUp() { SendKey(kKeyPress, kKeyVolumeUp); }

void PlayUIWnd::OnToolVolumeDown() { SendKey(kKeyPress, kKeyVolumeDown); }

void PlayUIWnd::OnToolChangeOrientation() { ToggleScreenDirection(); }

void PlayUIWnd::OnToolOpenClipboard() {
  if (auto* handler = SingleHandler())
    handler->OnSendOnClipBoardClick(params_.padId, direction_.Value());
  else if (SyncWithHandler())  // Group control
    calls_.SyncAnyMode()->OnSendOnClipBoardClick(GetHWND(), params_.padCode.c_str(), params_.padId, direction_.Value());
}

void PlayUIWnd::OnToolScreenshot() {
  if (recording_.ShotWaitRunning()) return;  // the button rests
  if (auto* handler = SingleHandler())
    handler->OnSendScreenshot(direction_.Landscape() ? 90 : 0);
  else if (SyncWithHandler())  // Group control
    calls_.SyncAnyMode()->OnSendScreenshot(params_.padCode.c_str(), params_.wndRole, direction_.Landscape() ? 90 : 0);
}

void PlayUIWnd::OnToolOpenScreenshotDir() {
  if (ToolBarUI* bar = toolBars_.ToolBar()) bar->SetNewShotMark(false);
  PLOG_I("screenshots are kept in %s", Tool::Path::Instance()->GetScreenShotFolderPath().c_str());
}

void PlayUIWnd::OnToolRestart() {
  // The drop that follows is the restart, not a fault: its box says so.
  if (auto* handler = SingleHandler()) {
    recovery_.RestartStarted();
    handler->OnSendDeepReboot(params_.padId);
  } else if (SyncWithHandler()) {  // Group control
    recovery_.RestartStarted();
    calls_.SyncAnyMode()->OnRecvReboot(params_.padCode.c_str(), params_.wndRole);
  }
}

void PlayUIWnd::OnToolReset() {
  // A factory reset loses the pad's data: it goes only once the user confirmed.
  const HWND self = GetHWND();
  MsgBoxWnd box(self);
  box.SetTitle(playkit::PlayText(L"id_text_play_recovery").c_str());
  box.SetContent(playkit::PlayText(L"id_text_play_recovery_confirm").c_str());
  box.ShowCancel();
  box.CenterWindow();
  box.ShowModal();
  if (!::IsWindow(self) || !box.IsConfirmed()) return;
  if (auto* handler = SingleHandler())
    handler->OnSendReset();
  else if (SyncWithHandler())  // Group control
    calls_.SyncAnyMode()->OnRecvReset(params_.padCode.c_str(), params_.wndRole);
}

void PlayUIWnd::OnToolShake() {
  auto session = Session();
  if (params_.macroMode || !session || !session->connected.load()) return;
  // A few strong sideways readings, then the phone at rest again.
  constexpr float kGravity = 9.8f, kSwing = 20.0f;
  for (float x : {kSwing, -kSwing, kSwing, -kSwing}) {
    session->view_sendInputAccelerometer(x, 0, kGravity);
    group_.ForwardShake(x, 0, kGravity);
  }
  session->view_sendInputAccelerometer(0, 0, kGravity);
  group_.ForwardShake(0, 0, kGravity);
}

void PlayUIWnd::OnToolPreviousPad() {
  atFirstPad_ = true;  // should no pad come, this one is the first
  if (auto* handler = SingleHandler()) handler->OnSendGetNextPadInfo(false);
}

void PlayUIWnd::OnToolNextPad() {
  atFirstPad_ = false;
  if (auto* handler = SingleHandler()) handler->OnSendGetNextPadInfo(true);
}

void PlayUIWnd::ShowNoNeighbourToast() {
  SendReport(atFirstPad_ ? "firstpadtoast_report" : "lastpadtoast_report", "");
  ShowPlayToast(atFirstPad_ ? L"id_text_currently_first_device" : L"id_text_currently_last_device",
                kNeighbourToastFont);
}

void PlayUIWnd::OnToolSshInfo() {
  AskSshInfo();  // either handler
}

void PlayUIWnd::OnToolOpenMoreBar() { toolBars_.ToggleMoreBar(); }

void PlayUIWnd::OnToolLiveStream() {
  int width = 0, height = 0;
  if (m_pVideo) {
    m_pVideo->lockFrameBuffer();
    width = m_pVideo->frameWidth();
    height = m_pVideo->frameHeight();
    m_pVideo->unlockFrameBuffer();
  }
  if (auto* handler = SingleHandler())
    handler->OnSendLiveStream(kLiveStreamInput, width, height);
  else if (SyncWithHandler())  // Group control
    calls_.SyncAnyMode()->OnSendLiveStream(params_.padCode.c_str(), kLiveStreamInput, width, height);
}

void PlayUIWnd::OnToolArrangeWindows() {
  if (auto* handler = SingleHandler())
    handler->OnSendBatchAddApp();
  else if (SyncWithHandler())  // Group control
    calls_.SyncAnyMode()->OnSendBatchAddApp();
}

void PlayUIWnd::OnToolGps() {
  if (auto* handler = SingleHandler())
    handler->OnSendPadIds(params_.padId);
  else if (SyncWithHandler())  // Group control
    calls_.SyncAnyMode()->OnSendPadIds(params_.padCode.c_str(), std::to_string(params_.padId).c_str(), params_.wndRole);
}

PlaySingleHandler* PlayUIWnd::SingleHandler() const { return calls_.Single(); }

void PlayUIWnd::ReloadToolBar() {
  // The host calls from its channel thread; the bar is the UI thread's.
  CMessageWindow::Instance()->PostTask(GetHWND(), [this] {
    if (ToolBarUI* bar = toolBars_.ToolBar()) bar->Reload();
  });
}

void PlayUIWnd::ScreenshotClick() {
  CMessageWindow::Instance()->PostTask(GetHWND(), [this] { OnToolScreenshot(); });
}
