// The play window's layout parts wired: the bars' layout, the window's shape after its direction and
// full screen; the window's entry points forward to them.
#include "playkit/KeySettings/key_cover_wnd.h"
#include "playkit/Play/VideoImage/video_image_ui.h"
#include "playkit/Play/dpi_scale.h"
#include "playkit/Play/play_ui_wnd.h"
#include "playkit/Play/task_key.h"
#include "playkit/PlayerManager/yun_player.h"
#include "Util/message_window.h"
#include "playkit/Util/play_services.h"

using namespace DuiLib;

namespace {
constexpr std::uint32_t kMoreBarCheckMs = 180;
}  // namespace

double PlayUIWnd::DpiScale() { return playkit::DpiScale(m_pm); }

BarLayout::Sink PlayUIWnd::BarLayoutSink() {
  return BarLayout::Sink{
      .hwnd = [this] { return GetHWND(); },
      .fullScreen = [this] { return fullScreen_.On(); },
      .recordBarShown = [this] { return answers_.PadType() != "IOS" && params_.showRecord; },
      .layoutToolBars = [this](int height) { toolBars_.Layout(height); },
      .laidOut =
          [this] {
            CMessageWindow::Instance()->PostDelayedTask(
                GetHWND(), kMoreBarCheckMs, playkit::TaskKey(taskGeneration_, playkit::DelayedTask::kMoreBarCheck),
                [this] {
                  toolBars_.CloseIfOpenedBeforeLastLayout();
                  // The key editor goes where the video now lies.
                  if (keys_.CoverVisible()) keys_.RelayoutCover();
                });
          },
      .rightBarShown =
          [this](bool shown) {
            calls_.RightBarState(shown);
            if (shown) keys_.ResumeEditor();
          },
  };
}

WindowShape::Sink PlayUIWnd::WindowShapeSink() {
  return WindowShape::Sink{
      .hwnd = [this] { return GetHWND(); },
      .fullScreen = [this] { return fullScreen_.On(); },
      .rightBarWidth = [this] { return layout_.RightBarWidth(); },
      .resizeClient = [this](int width, int height) { ResizeClient(width, height); },
      .showDirection = [this](bool landscape) { toolBars_.SetLandscape(landscape); },
      .relayoutBars = [this] { RelayoutBars(); },
      .recentreNotices = [this] { RecentreNotices(); },
      .moved = [this] { KeepLoadingPopupOver(); },
      .turned =
          [this] {
            if (CControlUI* host = fullScreen_.VideoHost()) host->Invalidate();
            if (quality_.PopupShown()) quality_.ShowPopup(fullScreen_.On(), kTitleHeight);
          },
      .reportDirection = [this](int direction) { calls_.ScreenDirectState(direction); },
  };
}

FullScreen::Sink PlayUIWnd::FullScreenSink() {
  return FullScreen::Sink{
      .hwnd = [this] { return GetHWND(); },
      .recording = [this] { return IsRecording(); },
      // Full screen would take the video control away while the screenshot countdown runs.
      .shotWaitRunning = [this] { return recording_.ShotWaitRunning(); },
      .moveVideoTo = [this](CControlUI* host) { MoveVideoTo(host); },
  };
}

FullScreenBars::Sink PlayUIWnd::FullScreenBarsSink() {
  return FullScreenBars::Sink{
      .hwnd = [this] { return GetHWND(); },
      .rightBar = [this] { return layout_.RightBar(); },
      .topBar = [this] { return fullScreen_.TopBar(); },
      .showRightBar = [this](bool shown) { ShowRightBar(shown); },
      .qualityPopupShown = [this] { return quality_.PopupShown(); },
      .rightBarHidden =
          [this] {
            keys_.ParkEditor();
            if (toolBars_.MoreBarVisible()) CloseMoreBarByClick();
          },
  };
}

void PlayUIWnd::RelayoutBars(const RECT* sizing) { layout_.Relayout(sizing); }

void PlayUIWnd::RecentreNotices() { layout_.RecentreNotices(); }

void PlayUIWnd::ShowRightBar(bool show) { layout_.ShowRightBar(show); }

void PlayUIWnd::SetBtnExtendImge(bool extended) { layout_.SetFoldImage(extended); }

void PlayUIWnd::ArmRightBarHide() { bars_.ArmRightBarHide(); }

void PlayUIWnd::ArmTopBarHide() { bars_.ArmTopBarHide(); }

void PlayUIWnd::ArmCopySuccessHide() { layout_.ArmCopySuccessHide(); }

bool PlayUIWnd::HandleLayoutTimer(UINT_PTR id) { return bars_.OnTimer(id) || layout_.OnTimer(id); }

void PlayUIWnd::OnFullScreenMouseMove(POINT at) {
  if (fullScreen_.On()) bars_.OnMouseMove(at);
}

void PlayUIWnd::SetScreenDirection(int direction) { shape_.Centre(direction); }

void PlayUIWnd::ToggleScreenDirection() { shape_.TurnByUser(); }

void PlayUIWnd::ApplyScreenDirection() { shape_.ApplyTurn(); }

void PlayUIWnd::SyncDirectionFromStream(int direction) { shape_.FollowStream(direction); }

void PlayUIWnd::SetFullScreen(bool on) { fullScreen_.Set(on); }

void PlayUIWnd::MoveVideoTo(CControlUI* host) { video_.MoveTo(host, Session()); }
