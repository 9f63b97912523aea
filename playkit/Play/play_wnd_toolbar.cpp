// The play window's tool bar: made once, its items' clicks handed to the window's tool-bar actions.
#include "playkit/Play/play_settings.h"
#include "playkit/Play/play_ui_wnd.h"
#include "playkit/Play/VideoImage/video_image_ui.h"
#include "playkit/Util/play_services.h"
#include "playkit/Util/tool_path.h"

using namespace DuiLib;

void PlayUIWnd::CreateToolBars() {
  const bool recordBar = DataManager::Instance()->syncMode.load() || params_.showRecord;
  if (toolBars_.Create(GetHWND(), recordBar, direction_.Landscape())) RelayoutBars();
}

CToolTipsUI* PlayUIWnd::ToolTips() const { return tips_.Tip(); }

ToolBarActions::Sink PlayUIWnd::ToolBarActionsSink() {
  return ToolBarActions::Sink{
      .hwnd = [this] { return GetHWND(); },
      .session = [this] { return Session(); },
      .sendKey = [this](int action, int code) { SendKey(action, code); },
      .shotWaitRunning = [this] { return recording_.ShotWaitRunning(); },
      .frameSize =
          [this](int& width, int& height) {
            CVideoImageUI* video = video_.Video();
            if (!video) return;
            video->lockFrameBuffer();
            width = video->frameWidth();
            height = video->frameHeight();
            video->unlockFrameBuffer();
          },
      .report = [this](const std::string& keyword) { SendReport(keyword, ""); },
      .toast = [this](const wchar_t* textId, int font) { ShowPlayToast(textId, font); },
  };
}

void PlayUIWnd::OnToolVolumeUp() { toolActions_.VolumeUp(); }

void PlayUIWnd::OnToolVolumeDown() { toolActions_.VolumeDown(); }

void PlayUIWnd::OnToolChangeOrientation() { ToggleScreenDirection(); }

void PlayUIWnd::OnToolOpenClipboard() { toolActions_.OpenClipboard(); }

void PlayUIWnd::OnToolScreenshot() { toolActions_.Screenshot(); }

void PlayUIWnd::OnToolOpenScreenshotDir() {
  if (ToolBarUI* bar = toolBars_.ToolBar()) bar->SetNewShotMark(false);
  PLOG_I("screenshots are kept in %s", Tool::Path::Instance()->GetScreenShotFolderPath().c_str());
}

void PlayUIWnd::OnToolRestart() { toolActions_.Restart(); }

void PlayUIWnd::OnToolReset() { toolActions_.Reset(); }

void PlayUIWnd::OnToolShake() { toolActions_.Shake(); }

void PlayUIWnd::OnToolPreviousPad() { toolActions_.PreviousPad(); }

void PlayUIWnd::OnToolNextPad() { toolActions_.NextPad(); }

void PlayUIWnd::ShowNoNeighbourToast() { toolActions_.NoNeighbour(); }

void PlayUIWnd::OnToolSshInfo() {
  AskSshInfo();  // either handler
}

void PlayUIWnd::OnToolOpenMoreBar() { toolBars_.ToggleMoreBar(); }

void PlayUIWnd::OnToolLiveStream() { toolActions_.LiveStream(); }

void PlayUIWnd::OnToolArrangeWindows() { toolActions_.ArrangeWindows(); }

void PlayUIWnd::OnToolGps() { toolActions_.Gps(); }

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
