// The play window's layout: the right bar and the more bar, the screen
// direction with the window size that follows from it, full screen on and off
// and the auto-hide of the bars in full screen.
#include <algorithm>
#include <utility>

#include "playkit/KeySettings/key_cover_wnd.h"
#include "playkit/Play/Setquality/setquality_ui.h"
#include "playkit/Play/VideoImage/video_image_ui.h"
#include "playkit/Play/play_geometry.h"
#include "playkit/Play/play_settings.h"
#include "playkit/Play/play_ui_wnd.h"
#include "playkit/Play/task_key.h"
#include "PlaySingleApi.h"
#include "PlaySyncApi.h"
#include "playkit/PlayerManager/yun_player.h"
#include "Util/message_window.h"
#include "playkit/Util/play_services.h"
#include "win/display.h"

using namespace DuiLib;

namespace {

constexpr int kBarSize = 40;          // the right bar's width and the top bars' height
constexpr int kRecordBarHeight = 40;  // the macro-record bar under the right bar

constexpr std::uint32_t kMoreBarCheckMs = 180;
constexpr DWORD kPlayBackground = 0xff242b42;
constexpr UINT kBarHideMs = 1000;
// The notes shown in the middle of the window.
constexpr const wchar_t* kCentredNotices[] = {L"copy_success_layout", L"copy_failed_layout"};

int Width(const RECT& r) { return r.right - r.left; }
int Height(const RECT& r) { return r.bottom - r.top; }

}  // namespace

double PlayUIWnd::DpiScale() {
  const int scale = m_pm.GetDPIObj() ? m_pm.GetDPIObj()->GetScale() : 100;
  return scale > 0 ? scale / 100.0 : 1.0;
}

void PlayUIWnd::SetPlayMinSize(bool landscape) {
  if (minSizeCleared_) return;
  const SIZE least = playgeometry::MinSize(landscape);
  m_pm.SetMinInfo(least.cx, least.cy);
}

void PlayUIWnd::RelayoutBars(const RECT* sizing) {
  RECT client{};
  if (sizing) {
    client = RECT{0, 0, Width(*sizing), Height(*sizing)};
  } else {
    ::GetClientRect(GetHWND(), &client);
  }
  const double scale = DpiScale();
  const int width = static_cast<int>(client.right / scale);
  const int height = static_cast<int>(client.bottom / scale);
  if (rightBar_) {
    const bool fullHeight = padType_ == "IOS" || !params_.showRecord;
    rightBar_->SetFixedXY(SIZE{width - kBarSize, kBarSize});
    rightBar_->SetFixedWidth(kBarSize);
    rightBar_->SetFixedHeight(std::max(0, height - (fullHeight ? kBarSize : kBarSize + kRecordBarHeight)));
  }
  // In a window the video leaves the bar its room; in full screen the bar lies over the video.
  if (webrect_) {
    const bool beside = rightBar_ && rightBar_->IsVisible() && !fullScreen_;
    webrect_->SetPadding(RECT{0, 0, beside ? kBarSize : 0, 0});
  }
  toolBars_.Layout(height);
  m_pm.NeedUpdate();
  m_pm.Invalidate();
  CMessageWindow::Instance()->PostDelayedTask(
      GetHWND(), kMoreBarCheckMs, playkit::TaskKey(taskGeneration_, playkit::DelayedTask::kMoreBarCheck), [this] {
        toolBars_.CloseIfOpenedBeforeLastLayout();
        // The key editor goes where the video now lies.
        if (keys_.CoverVisible()) keys_.RelayoutCover();
      });
}

void PlayUIWnd::RecentreNotices() {
  RECT client{};
  ::GetClientRect(GetHWND(), &client);
  const double scale = DpiScale();
  const int width = static_cast<int>(client.right / scale), height = static_cast<int>(client.bottom / scale);
  for (const wchar_t* name : kCentredNotices) {
    CControlUI* notice = m_pm.FindControl(name);
    if (!notice || !notice->IsFloat()) continue;
    notice->SetFixedXY(SIZE{width / 2 - notice->GetFixedWidth() / 2, height / 2 - notice->GetFixedHeight() / 2});
  }
}

void PlayUIWnd::ShowRightBar(bool show) {
  if (rightBar_) rightBar_->SetVisible(show);
  RelayoutBars();
  calls_.RightBarState(show);
  if (show) keys_.ResumeEditor();
}

void PlayUIWnd::ArmRightBarHide() { bars_.ArmRightBarHide(); }

void PlayUIWnd::ArmTopBarHide() { bars_.ArmTopBarHide(); }

void PlayUIWnd::ArmCopySuccessHide() {
  copySuccessArmed_ = true;
  ::SetTimer(GetHWND(), kCopySuccessTimer, kBarHideMs, nullptr);
}

FullScreenBars::Sink PlayUIWnd::FullScreenBarsSink() {
  return FullScreenBars::Sink{
      .hwnd = [this] { return GetHWND(); },
      .rightBar = [this] { return rightBar_; },
      .topBar = [this] { return topBar_; },
      .showRightBar = [this](bool shown) { ShowRightBar(shown); },
      .qualityPopupShown = [this] { return quality_.PopupShown(); },
      .rightBarHidden =
          [this] {
            keys_.ParkEditor();
            if (toolBars_.MoreBarVisible()) CloseMoreBarByClick();
          },
  };
}

bool PlayUIWnd::HandleLayoutTimer(UINT_PTR id) {
  if (bars_.OnTimer(id)) return true;
  switch (id) {
    case kCopySuccessTimer:
      if (!copySuccessArmed_) return true;
      ::KillTimer(GetHWND(), kCopySuccessTimer);
      if (CControlUI* copied = m_pm.FindControl(_T("copy_success_layout")); copied && copied->IsVisible())
        copied->SetVisible(false);
      copySuccessArmed_ = false;
      return true;
    default: return false;
  }
}

void PlayUIWnd::OnFullScreenMouseMove(POINT at) {
  if (fullScreen_) bars_.OnMouseMove(at);
}

void PlayUIWnd::SetScreenDirection(int direction) {
  direction_.Set(direction);
  if (!fullScreen_) {
    RECT work{};
    ::SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
    SetPlayMinSize(direction == 1);
    const RECT r = playgeometry::CentredRect(direction, work, DpiScale());
    ::MoveWindow(GetHWND(), r.left, r.top, Width(r), Height(r), TRUE);
  }
  toolBars_.SetLandscape(direction == 1);
  RecentreNotices();
  RelayoutBars();
}

void PlayUIWnd::ToggleScreenDirection() {
  direction_.TurnByUser(fullScreen_);
  toolBars_.SetLandscape(direction_.Landscape());
  ApplyScreenDirection();
}

void PlayUIWnd::ApplyScreenDirection() {
  if (!fullScreen_) {
    RECT r{};
    ::GetWindowRect(GetHWND(), &r);
    const RECT turned = playgeometry::TurnedRect(r);
    MONITORINFO monitor;
    const bool onMonitor = ::GetMonitorInfoW(::MonitorFromWindow(GetHWND(), MONITOR_DEFAULTTONEAREST), &monitor) &&
                           playgeometry::Inside(turned, monitor.rcMonitor);
    if (onMonitor) {
      const bool landscape = direction_.Landscape();
      SetPlayMinSize(landscape);
      const SIZE least = m_pm.GetMinInfo();
      const int minWidth = least.cx, minHeight = least.cy;
      ::MoveWindow(GetHWND(), turned.left, turned.top, std::max(Width(turned), minWidth),
                   std::max(Height(turned), minHeight), TRUE);
      KeepLoadingPopupOver();
    } else {
      SetScreenDirection(direction_.Value());
    }
  }
  RelayoutBars();
  RecentreNotices();
  if (CControlUI* host = fullScreen_ ? fullPlay_ : webrect_) host->Invalidate();
  if (quality_.PopupShown()) quality_.ShowPopup(fullScreen_, kTitleHeight);
  toolBars_.SetLandscape(direction_.Landscape());
  calls_.ScreenDirectState(direction_.Value());
}

void PlayUIWnd::SyncDirectionFromStream(int direction) {
  // Once the user turned the window, the pad's turns no longer do.
  if (!direction_.FollowsStream()) return;
  if (!fullScreen_) {
    ApplyOrientation(direction);
    return;
  }
  if (direction_.Value() == direction) return;
  direction_.Set(direction);
  toolBars_.SetLandscape(direction == 1);
  RelayoutBars();
}

void PlayUIWnd::MoveVideoTo(CControlUI* host) {
  if (!m_pVideo) return;  // not playing: BeginPlay puts the video where the layout wants it
  auto* box = dynamic_cast<CContainerUI*>(host);
  if (!box) {
    PLOG_E("m_pVideo == NULL");
    return;
  }
  auto* fresh = new CVideoImageUI(this, &m_pm);
  box->Add(fresh);
  // The session draws into the new control before the old one goes.
  if (auto session = Session()) session->changeDisplay(fresh);
  CVideoImageUI* old = m_pVideo;
  m_pVideo = fresh;
  old->Detach();
  if (auto* oldHost = dynamic_cast<CContainerUI*>(old->GetParent())) oldHost->Remove(old, true);
  delete old;
}

void PlayUIWnd::SetFullScreen(bool on) {
  if (IsRecording() || on == fullScreen_) return;
  fullScreen_ = on;
  CControlUI* root = m_pm.GetRoot();
  if (on) {
    toolBars_.HideMoreBar();
    ::GetWindowRect(GetHWND(), &savedRect_);
    MONITORINFO monitor;
    RECT screen{};
    if (::GetMonitorInfoW(::MonitorFromWindow(GetHWND(), MONITOR_DEFAULTTONEAREST), &monitor))
      screen = monitor.rcMonitor;
    if (IsRectEmptyUI(screen)) screen = RECT{0, 0, ::GetSystemMetrics(SM_CXSCREEN), ::GetSystemMetrics(SM_CYSCREEN)};
    PLOG_I("SetFullScreen:%d %d %d %d", static_cast<int>(screen.left), static_cast<int>(screen.top),
           static_cast<int>(screen.right), static_cast<int>(screen.bottom));
    if (topBar_) {
      topBar_->SetFixedXY(SIZE{0, 0});
      topBar_->SetFixedWidth(static_cast<int>(Width(screen) / DpiScale()));
      topBar_->SetFixedHeight(kBarSize);
      topBar_->SetVisible(true);
      ArmTopBarHide();
    }
    if (ToolBarUI* bar = toolBars_.ToolBar()) bar->RescaleImages();
    if (titleBar_) titleBar_->SetVisible(false);
    if (playRow_) playRow_->SetVisible(false);
    if (fullPlay_) fullPlay_->SetVisible(true);
    if (root) {
      root->SetBkImage(_T(""));
      root->SetBkColor(kPlayBackground);
    }
    m_pm.SetMinInfo(0, 0);
    ::MoveWindow(GetHWND(), screen.left, screen.top, Width(screen), Height(screen), TRUE);
    ::BringWindowToTop(GetHWND());
    MoveVideoTo(fullPlay_);
    SetScreenDirection(direction_.Value());
    ShowRightBar(true);
    ArmRightBarHide();
  } else {
    if (titleBar_) titleBar_->SetVisible(true);
    if (playRow_) playRow_->SetVisible(true);
    if (fullPlay_) fullPlay_->SetVisible(false);
    if (topBar_) topBar_->SetVisible(false);
    MoveVideoTo(webrect_);
    if (direction_.RestoreAfterFullScreen()) toolBars_.SetLandscape(direction_.Landscape());
    if (root) root->SetBkColor(kPlayBackground);
    SetPlayMinSize(direction_.Landscape());
    ::MoveWindow(GetHWND(), savedRect_.left, savedRect_.top, Width(savedRect_), Height(savedRect_), TRUE);
    ::BringWindowToTop(GetHWND());
    bars_.Stop();
    ShowRightBar(true);
    SetBtnExtendImge(rightBar_ && rightBar_->IsVisible());
  }
  RelayoutBars();
}
