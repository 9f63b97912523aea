#include "playkit/Play/video_placement.h"

#include "playkit/Play/VideoImage/video_image_ui.h"
#include "playkit/PlayerManager/yun_player.h"
#include "playkit/Util/play_services.h"

using namespace DuiLib;

CVideoImageUI* VideoPlacement::PlaceIn(CControlUI* host) {
  auto* box = dynamic_cast<CContainerUI*>(host);
  if (!box) {
    PLOG_E("m_pVideo == NULL");
    return nullptr;
  }
  PLOG_D("new CVideoImageUI");
  video_ = new CVideoImageUI(&host_, &pm_);
  box->Add(video_);
  return video_;
}

void VideoPlacement::MoveTo(CControlUI* host, const std::shared_ptr<YunPlayer>& session) {
  if (!video_) return;  // not playing: playing puts the video where the layout wants it
  auto* box = dynamic_cast<CContainerUI*>(host);
  if (!box) {
    PLOG_E("m_pVideo == NULL");
    return;
  }
  auto* fresh = new CVideoImageUI(&host_, &pm_);
  box->Add(fresh);
  if (session) session->changeDisplay(fresh);
  CVideoImageUI* old = video_;
  video_ = fresh;
  old->Detach();
  if (auto* oldHost = dynamic_cast<CContainerUI*>(old->GetParent())) oldHost->Remove(old, true);
  delete old;
}

void VideoPlacement::Remove() {
  if (!video_) return;
  video_->Detach();
  // Out of the tree at once, so the kit forgets it before it goes.
  if (auto* box = dynamic_cast<CContainerUI*>(video_->GetParent())) box->Remove(video_, true);
  delete video_;
  video_ = nullptr;
}

bool VideoPlacement::FrameLies() const {
  if (!video_) return false;
  video_->lockFrameBuffer();
  const bool lies = video_->frameWidth() > video_->frameHeight();
  video_->unlockFrameBuffer();
  return lies;
}

void VideoPlacement::Relayout() {
  if (!video_) return;
  video_->NeedUpdate();
  video_->Invalidate();
}
