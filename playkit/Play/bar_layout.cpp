#include "playkit/Play/bar_layout.h"

#include <algorithm>

#include "playkit/Play/dpi_scale.h"
#include "playkit/Play/play_texts.h"
#include "playkit/Util/play_services.h"

using namespace DuiLib;

namespace {

constexpr int kRecordBarHeight = 40;  // the macro-record bar under the right bar
constexpr UINT kCopyNoteMs = 1000;
// The notes shown in the middle of the window.
constexpr const wchar_t* kCentredNotices[] = {L"copy_success_layout", L"copy_failed_layout"};

}  // namespace

void BarLayout::Attach() {
  rightBar_ = pm_.FindControl(_T("vlay_right_bar"));
  webrect_ = pm_.FindControl(_T("webrect"));
}

void BarLayout::Relayout(const RECT* sizing) {
  RECT client{};
  if (sizing) {
    client = RECT{0, 0, sizing->right - sizing->left, sizing->bottom - sizing->top};
  } else {
    ::GetClientRect(sink_.hwnd(), &client);
  }
  const double scale = playkit::DpiScale(pm_);
  const int width = static_cast<int>(client.right / scale);
  const int height = static_cast<int>(client.bottom / scale);
  if (rightBar_) {
    const int below = sink_.recordBarShown() ? kBarSize + kRecordBarHeight : kBarSize;
    rightBar_->SetFixedXY(SIZE{width - kBarSize, kBarSize});
    rightBar_->SetFixedWidth(kBarSize);
    rightBar_->SetFixedHeight(std::max(0, height - below));
  }
  // In a window the video leaves the bar its room; in full screen the bar lies over the video.
  if (webrect_) {
    const bool beside = RightBarShown() && !sink_.fullScreen();
    webrect_->SetPadding(RECT{0, 0, beside ? kBarSize : 0, 0});
  }
  sink_.layoutToolBars(height);
  pm_.NeedUpdate();
  pm_.Invalidate();
  sink_.laidOut();
}

void BarLayout::RecentreNotices() {
  RECT client{};
  ::GetClientRect(sink_.hwnd(), &client);
  const double scale = playkit::DpiScale(pm_);
  const int width = static_cast<int>(client.right / scale), height = static_cast<int>(client.bottom / scale);
  for (const wchar_t* name : kCentredNotices) {
    CControlUI* notice = pm_.FindControl(name);
    if (!notice || !notice->IsFloat()) continue;
    notice->SetFixedXY(SIZE{width / 2 - notice->GetFixedWidth() / 2, height / 2 - notice->GetFixedHeight() / 2});
  }
}

void BarLayout::ShowRightBar(bool show) {
  if (rightBar_) rightBar_->SetVisible(show);
  Relayout();
  sink_.rightBarShown(show);
}

void BarLayout::SetFoldImage(bool extended) {
  CControlUI* button = pm_.FindControl(_T("btn_extend"));
  if (!button) {
    PLOG_E("btn_extend is empty");
    return;
  }
  button->SetToolTip(playkit::PlayText(extended ? L"id_text_expand" : L"id_text_collapse").c_str());
  button->SetBkImage(extended ? _T("PlayUI/img/right.png") : _T("PlayUI/img/left.png"));
}

void BarLayout::ArmCopySuccessHide() {
  copySuccessArmed_ = true;
  ::SetTimer(sink_.hwnd(), kCopySuccessTimer, kCopyNoteMs, nullptr);
}

bool BarLayout::OnTimer(UINT_PTR id) {
  if (id != kCopySuccessTimer) return false;
  ::KillTimer(sink_.hwnd(), kCopySuccessTimer);
  if (!copySuccessArmed_) return true;
  if (CControlUI* copied = pm_.FindControl(_T("copy_success_layout")); copied && copied->IsVisible())
    copied->SetVisible(false);
  copySuccessArmed_ = false;
  return true;
}
