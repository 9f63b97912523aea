// The play window's shape follows its screen direction: centred at the direction's size, or turned
// about its centre where its monitor holds the turned window; the client area fitted to the pad's shape
// when the stream tells it; and the least size of the direction, which play management may clear
// (3017) until the user sizes the window by hand.
#pragma once

#include <functional>
#include <utility>

#include "duilib/UIlib.h"

class ScreenDirection;

class WindowShape {
 public:
  static constexpr int kTitleHeight = 40;

  struct Sink {
    std::function<HWND()> hwnd;
    std::function<bool()> fullScreen;
    std::function<int()> rightBarWidth;
    std::function<void(int width, int height)> resizeClient;
    std::function<void(bool landscape)> showDirection;  // the tool bars take the direction's shape
    std::function<void()> relayoutBars;
    std::function<void()> recentreNotices;
    std::function<void()> moved;   // the window took its turned place
    std::function<void()> turned;  // after a turn in the window or in full screen
    std::function<void(int direction)> reportDirection;
  };

  WindowShape(DuiLib::CPaintManagerUI& pm, ScreenDirection& direction, Sink sink)
      : pm_(pm), direction_(direction), sink_(std::move(sink)) {}

  // The least size of the direction, unless play management cleared it.
  void SetMinSize(bool landscape);
  void ClearMinSize();
  bool MinSizeCleared() const { return minSizeCleared_; }
  // The user gave the window a size by hand: the least size is back.
  void UserSized();

  // The window at the direction's size, centred on the work area.
  void Centre(int direction);
  // The user's turn button.
  void TurnByUser();
  // The window turned about its centre, or centred where the monitor cannot hold that.
  void ApplyTurn();
  // A turn of the pad's stream, while the user has not turned the window.
  void FollowStream(int direction);
  // The video area takes the pad's shape; the title bar and the right bar keep their place.
  void FitToPad(int orientation);

 private:
  DuiLib::CPaintManagerUI& pm_;
  ScreenDirection& direction_;
  Sink sink_;
  bool minSizeCleared_ = false;
};
