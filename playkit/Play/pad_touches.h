// The mouse on the video as touches on the pad: a point of the drawn picture mapped onto the pad's
// frame (and, while a macro records, onto the 288 x 512 frame a recorded macro replays on), moves only
// while pressed, several fingers at once; the group's main window passes each on to the group.
#pragma once

#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "playkit/Play/VideoImage/video_host.h"

class GroupControl;
class YunPlayer;

class PadTouches {
 public:
  static constexpr int kMacroFrameWidth = 288, kMacroFrameHeight = 512;

  PadTouches(GroupControl& group, std::function<std::shared_ptr<YunPlayer>()> session)
      : group_(group), session_(std::move(session)) {}

  void Mouse(int frameWidth, int frameHeight, int uiEvent, int drawRotation, const RECT& drawRect, int x, int y);
  void Multi(int frameWidth, int frameHeight, int uiEvent, const std::vector<TouchPt>& points, int drawRotation,
             const RECT& drawRect);

 private:
  GroupControl& group_;
  std::function<std::shared_ptr<YunPlayer>()> session_;
  bool down_ = false;
};
