#include "playkit/Play/loading_cover.h"

#include "playkit/Play/Setquality/setquality_ui.h"

void LoadingCover::Show(bool show) {
  if (show) {
    if (!popup_) popup_ = new PopLoadingUI(sink_.hwnd());
    if (popup_->GetHWND()) popup_->ShowOver(sink_.hwnd(), sink_.top());
  } else if (popup_ && popup_->GetHWND()) {
    popup_->ShowWindow(false, false);
  }
}

void LoadingCover::KeepOver() {
  if (popup_ && popup_->GetHWND() && ::IsWindowVisible(popup_->GetHWND())) popup_->ShowOver(sink_.hwnd(), sink_.top());
}

void LoadingCover::HideAway() {
  if (popup_ && popup_->GetHWND()) ::ShowWindow(popup_->GetHWND(), SW_HIDE);
}

void LoadingCover::Destroy() {
  delete popup_;
  popup_ = nullptr;
}
