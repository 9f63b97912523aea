// The loading pop-up over the video while the pad connects: made the first time it shows, kept over
// the window below its title bar (which stays uncovered so a window that cannot connect can still be
// closed) as the window moves and changes size.
#pragma once

#include <functional>
#include <utility>

#include "duilib/UIlib.h"

class PopLoadingUI;

class LoadingCover {
 public:
  struct Sink {
    std::function<HWND()> hwnd;
    std::function<int()> top;  // where the pop-up starts in the client area
  };

  explicit LoadingCover(Sink sink) : sink_(std::move(sink)) {}

  PopLoadingUI* Popup() const { return popup_; }
  // Shown once in the window's life, whether it still shows or not.
  bool Made() const { return popup_ != nullptr; }
  void Show(bool show);
  // After a move or a change of size: a pop-up on the screen goes where the window now is.
  void KeepOver();
  // The window leaves the screen without a close (group control).
  void HideAway();
  // The window's last message.
  void Destroy();

 private:
  Sink sink_;
  PopLoadingUI* popup_ = nullptr;
};
