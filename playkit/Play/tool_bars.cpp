#include "playkit/Play/tool_bars.h"

#include "playkit/Play/ToolBar/more_bar_wnd.h"
#include "playkit/Play/ToolBar/tool_bar_data.h"
#include "playkit/Play/ToolBar/tool_bar_ui.h"
#include "playkit/Play/tool_bar_tips.h"
#include "playkit/Util/play_services.h"

using namespace DuiLib;

namespace {
constexpr int kToolBarReserve = 230;  // the right bar's fixed buttons below the tool bar
}  // namespace

ToolBars::ToolBars(CPaintManagerUI& pm, ToolBarObsrver& observer) : pm_(pm), observer_(observer) {}

ToolBars::~ToolBars() = default;

bool ToolBars::Create(HWND window, bool recordBarShown, bool landscape) {
  window_ = window;
  moreBar_ = std::make_unique<MoreBarWnd>(window, &observer_, recordBarShown);
  auto* host = dynamic_cast<CContainerUI*>(pm_.FindControl(_T("layout_tool")));
  if (!host) {
    PLOG_E("layout_tool is missing");
    return false;
  }
  toolBar_ = new ToolBarUI(&pm_, &observer_);
  toolBar_->SetMoreBar(moreBar_.get());
  host->Add(toolBar_);
  toolBar_->SetLandscape(landscape);
  return true;
}

void ToolBars::Layout(int windowHeight) {
  if (moreBar_) moreBar_->SetWindowHeight(windowHeight);
  if (toolBar_) toolBar_->Layout(windowHeight - kToolBarReserve);
  ++layoutSerial_;
}

void ToolBars::SetLandscape(bool landscape) {
  if (toolBar_) toolBar_->SetLandscape(landscape);
}

bool ToolBars::MoreBarVisible() const { return moreBar_ && moreBar_->IsShown(); }

void ToolBars::HideMoreBar() {
  if (MoreBarVisible()) ::ShowWindow(moreBar_->GetHWND(), SW_HIDE);
}

void ToolBars::ShowMoreBar() {
  if (!MoreBarVisible()) ToggleMoreBar();
}

bool ToolBars::ToggleMoreBar() {
  if (!moreBar_ || !toolBar_) return false;
  CControlUI* more = pm_.FindControl(kOpenMoreName);
  if (!more || !more->IsVisible()) return false;
  moreBar_->Toggle(ControlRectOnScreen(window_, more));
  if (moreBar_->IsShown()) openedAtLayout_ = layoutSerial_;
  return true;
}

void ToolBars::CloseIfOpenedBeforeLastLayout() {
  if (MoreBarVisible() && openedAtLayout_ != layoutSerial_) HideMoreBar();
}

void ToolBars::Restore(bool fullScreen, const std::function<int()>& savedState) {
  if (restored_) return;
  restored_ = true;
  if (!fullScreen && savedState() == 1) ShowMoreBar();
}

void ToolBars::OnWindowShown(bool shown) {
  if (shown) {
    if (hiddenWithWindow_) ShowMoreBar();
    hiddenWithWindow_ = false;
  } else if (MoreBarVisible()) {
    HideMoreBar();
    hiddenWithWindow_ = true;
  }
}

void ToolBars::OnWindowClosing() {
  // Its owned windows, the list with them, are gone by the time the window is.
  if (restored_) openAtClose_ = MoreBarVisible() || hiddenWithWindow_;
}
