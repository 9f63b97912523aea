// Where the play window's bars lie: the right bar down the window's right side (shorter by the
// macro-record bar when that shows), the video beside it in a window and under it in full screen, the
// tool bars given the room left, the notes kept in the middle of the window, the fold button's picture,
// and the copy note that goes a second after it showed (timer 3050).
#pragma once

#include <functional>
#include <utility>

#include "duilib/UIlib.h"

class BarLayout {
 public:
  static constexpr int kBarSize = 40;  // the right bar's width and the top bars' height
  static constexpr UINT_PTR kCopySuccessTimer = 3050;

  struct Sink {
    std::function<HWND()> hwnd;
    std::function<bool()> fullScreen;
    std::function<bool()> recordBarShown;  // the macro-record bar takes room under the right bar
    std::function<void(int windowHeight)> layoutToolBars;
    std::function<void()> laidOut;                  // after each layout
    std::function<void(bool shown)> rightBarShown;  // the right bar was shown or hidden
  };

  BarLayout(DuiLib::CPaintManagerUI& pm, Sink sink) : pm_(pm), sink_(std::move(sink)) {}

  // Finds the bars in the skin.
  void Attach();
  DuiLib::CControlUI* RightBar() const { return rightBar_; }
  bool RightBarShown() const { return rightBar_ && rightBar_->IsVisible(); }
  int RightBarWidth() const { return RightBarShown() ? rightBar_->GetFixedWidth() : 0; }

  // Lays the bars out for the client area, or for the window rectangle being sized.
  void Relayout(const RECT* sizing = nullptr);
  void RecentreNotices();
  void ShowRightBar(bool show);
  // The fold button: "expand" with the bar shown, "collapse" with it folded.
  void SetFoldImage(bool extended);
  void ArmCopySuccessHide();
  // True for the copy note's timer.
  bool OnTimer(UINT_PTR id);

 private:
  DuiLib::CPaintManagerUI& pm_;
  Sink sink_;
  DuiLib::CControlUI* rightBar_ = nullptr;
  DuiLib::CControlUI* webrect_ = nullptr;
  bool copySuccessArmed_ = false;
};
