// Where a pad's play window opens and what it leaves for the pad's next window: the saved place (or
// the centre when the user wants every window centred or none was saved), the one size the user may
// give every window, the right bar as it was left and the direction it was saved in until the stream
// tells; saved again as the window goes, never from full screen.
#pragma once

#include <functional>
#include <utility>

#include "win/types.h"

class PlayerDataHelper;
class ScreenDirection;
struct PlayParams;

class WindowPlace {
 public:
  struct Sink {
    std::function<HWND()> hwnd;
    std::function<double()> dpiScale;
    std::function<void()> centre;
    std::function<bool()> fullScreen;
    // Shows or hides the right bar, with the fold button's picture.
    std::function<void(bool shown)> showRightBar;
    std::function<void(int direction)> reportDirection;
  };

  WindowPlace(PlayerDataHelper& store, const PlayParams& params, ScreenDirection& direction, Sink sink)
      : store_(store), params_(params), direction_(direction), sink_(std::move(sink)) {}

  void Restore();
  void Save();
  // Full screen hides the bar by itself and shows it again when it ends: there the bar counts as shown.
  void SaveBar(bool shown);

 private:
  PlayerDataHelper& store_;
  const PlayParams& params_;
  ScreenDirection& direction_;
  Sink sink_;
};
