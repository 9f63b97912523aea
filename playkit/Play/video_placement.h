// Where the pad's video lies in the play window: one video control, made in the host the layout wants
// when playing begins ("webrect", or "fullPlay" in full screen), made anew in the other host when full
// screen switches (the session draws into the new control before the old one goes), and taken out of
// the kit's tree before it is freed.
#pragma once

#include <memory>

#include "duilib/UIlib.h"

class CVideoImageUI;
class VideoHost;
class YunPlayer;

class VideoPlacement {
 public:
  VideoPlacement(DuiLib::CPaintManagerUI& pm, VideoHost& host) : pm_(pm), host_(host) {}

  CVideoImageUI* Video() const { return video_; }
  // A new control in the host; null when the host takes no children.
  CVideoImageUI* PlaceIn(DuiLib::CControlUI* host);
  // Full screen on or off: the playing video goes to the host of the new layout.
  void MoveTo(DuiLib::CControlUI* host, const std::shared_ptr<YunPlayer>& session);
  void Remove();
  // The first frame's shape: true when it lies (wider than high).
  bool FrameLies() const;
  // The layout around the video changed: it is measured and drawn again.
  void Relayout();

 private:
  DuiLib::CPaintManagerUI& pm_;
  VideoHost& host_;
  CVideoImageUI* video_ = nullptr;
};
