#include "playkit/Play/full_screen.h"

#include "playkit/Play/ToolBar/tool_bar_ui.h"
#include "playkit/Play/bar_layout.h"
#include "playkit/Play/dpi_scale.h"
#include "playkit/Play/full_screen_bars.h"
#include "playkit/Play/screen_direction.h"
#include "playkit/Play/tool_bars.h"
#include "playkit/Play/window_shape.h"
#include "playkit/Util/play_services.h"
#include "win/display.h"

using namespace DuiLib;

namespace {

constexpr DWORD kPlayBackground = 0xff242b42;

int Width(const RECT& r) { return r.right - r.left; }
int Height(const RECT& r) { return r.bottom - r.top; }

}  // namespace

void FullScreen::Attach() {
  titleBar_ = pm_.FindControl(_T("title_min"));
  playRow_ = pm_.FindControl(_T("hlay_play"));
  topBar_ = pm_.FindControl(_T("topbar"));
  webrect_ = pm_.FindControl(_T("webrect"));
  fullPlay_ = pm_.FindControl(_T("fullPlay"));
}

void FullScreen::Set(bool on) {
  if (sink_.recording() || on == on_) return;
  on_ = on;
  if (on)
    Enter();
  else
    Leave();
  parts_.layout.Relayout();
}

void FullScreen::Enter() {
  const HWND hwnd = sink_.hwnd();
  parts_.toolBars.HideMoreBar();
  ::GetWindowRect(hwnd, &savedRect_);
  MONITORINFO monitor;
  RECT screen{};
  if (::GetMonitorInfoW(::MonitorFromWindow(hwnd, MONITOR_DEFAULTTONEAREST), &monitor)) screen = monitor.rcMonitor;
  if (IsRectEmptyUI(screen)) screen = RECT{0, 0, ::GetSystemMetrics(SM_CXSCREEN), ::GetSystemMetrics(SM_CYSCREEN)};
  PLOG_I("SetFullScreen:%d %d %d %d", static_cast<int>(screen.left), static_cast<int>(screen.top),
         static_cast<int>(screen.right), static_cast<int>(screen.bottom));
  if (topBar_) {
    topBar_->SetFixedXY(SIZE{0, 0});
    topBar_->SetFixedWidth(static_cast<int>(Width(screen) / playkit::DpiScale(pm_)));
    topBar_->SetFixedHeight(BarLayout::kBarSize);
    topBar_->SetVisible(true);
    parts_.bars.ArmTopBarHide();
  }
  if (ToolBarUI* bar = parts_.toolBars.ToolBar()) bar->RescaleImages();
  if (titleBar_) titleBar_->SetVisible(false);
  if (playRow_) playRow_->SetVisible(false);
  if (fullPlay_) fullPlay_->SetVisible(true);
  if (CControlUI* root = pm_.GetRoot()) {
    root->SetBkImage(_T(""));
    root->SetBkColor(kPlayBackground);
  }
  pm_.SetMinInfo(0, 0);
  ::MoveWindow(hwnd, screen.left, screen.top, Width(screen), Height(screen), TRUE);
  ::BringWindowToTop(hwnd);
  sink_.moveVideoTo(fullPlay_);
  parts_.shape.Centre(parts_.direction.Value());
  parts_.layout.ShowRightBar(true);
  parts_.bars.ArmRightBarHide();
}

void FullScreen::Leave() {
  const HWND hwnd = sink_.hwnd();
  if (titleBar_) titleBar_->SetVisible(true);
  if (playRow_) playRow_->SetVisible(true);
  if (fullPlay_) fullPlay_->SetVisible(false);
  if (topBar_) topBar_->SetVisible(false);
  sink_.moveVideoTo(webrect_);
  if (parts_.direction.RestoreAfterFullScreen()) parts_.toolBars.SetLandscape(parts_.direction.Landscape());
  if (CControlUI* root = pm_.GetRoot()) root->SetBkColor(kPlayBackground);
  parts_.shape.SetMinSize(parts_.direction.Landscape());
  ::MoveWindow(hwnd, savedRect_.left, savedRect_.top, Width(savedRect_), Height(savedRect_), TRUE);
  ::BringWindowToTop(hwnd);
  parts_.bars.Stop();
  parts_.layout.ShowRightBar(true);
  parts_.layout.SetFoldImage(parts_.layout.RightBarShown());
}

bool FullScreen::OnDoubleClick(POINT at) {
  auto over = [&](CControlUI* c) { return c && c->IsVisible() && PtInRectUI(c->GetPos(), at); };
  if (!on_ && over(titleBar_) && !sink_.shotWaitRunning()) {
    // Only the bar itself, not its buttons.
    CControlUI* hit = pm_.FindControl(at);
    if (hit == titleBar_ || !dynamic_cast<CButtonUI*>(hit)) {
      Set(true);
      return true;
    }
  }
  if (on_ && over(topBar_)) {
    Set(false);
    return true;
  }
  return false;
}

bool FullScreen::OnDoubleClickNotice(const CDuiString& name) {
  if (name == _T("topbar") && on_) {
    Set(false);
    return true;
  }
  if (name == _T("title_min") && !on_ && !sink_.shotWaitRunning()) {
    Set(true);
    return true;
  }
  return false;
}
