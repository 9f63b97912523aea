// The play window's screen direction (0 portrait, 1 landscape) and who may change it: the pad's stream
// turns the window until the user turns it; a turn by the user in full screen lasts until full screen
// ends, when the direction from before it comes back.
#pragma once

class ScreenDirection {
 public:
  int Value() const { return value_; }
  bool Landscape() const { return value_ == 1; }
  void Set(int direction) { value_ = direction; }

  // The user's turn; the stream's turns no longer count.
  void TurnByUser(bool fullScreen) {
    followStream_ = false;
    if (fullScreen && beforeFullScreenTurn_ == -1) beforeFullScreenTurn_ = value_;
    value_ = value_ != 1 ? 1 : 0;
  }
  bool FollowsStream() const { return followStream_; }
  // Leaving full screen: true when a turn made in it was undone.
  bool RestoreAfterFullScreen() {
    if (beforeFullScreenTurn_ == -1) return false;
    value_ = beforeFullScreenTurn_;
    beforeFullScreenTurn_ = -1;
    return true;
  }

 private:
  int value_ = 0;
  int beforeFullScreenTurn_ = -1;
  bool followStream_ = true;
};
