#include "playkit/Play/stream_playback.h"

#include <memory>

#include "MsgBox/MsgBoxWnds.h"
#include "playkit/Play/VideoImage/video_image_ui.h"
#include "playkit/Play/handler_calls.h"
#include "playkit/Play/play_params.h"
#include "playkit/Play/play_texts.h"
#include "playkit/Play/shared_session.h"
#include "playkit/Play/video_placement.h"
#include "playkit/PlayControl/play_control.h"
#include "playkit/PlayerManager/yun_player.h"
#include "playkit/Util/play_services.h"
#include "playkit/Util/tool_string.h"

void StreamPlayback::Begin() {
  {
    std::shared_ptr<YunPlayer> old = session_.Take();
    old.reset();  // stops the old session
  }
  PLOG_D("BeginPlay %s %lld ", params_.padCode.c_str(), static_cast<long long>(params_.padId));
  const std::string sessionId = PlayControl::Instance()->GetSessionId(params_.padCode);
  if (sessionId.empty() && !sink_.sessionIdReceived()) {
    PLOG_E("%s is paas dev and sessionId is empty req refresh sessionId", params_.padCode.c_str());
    calls_.GetNextPad();
    sink_.showLoading(true);
    return;
  }
  if (video_.Video()) return;
  CVideoImageUI* video = video_.PlaceIn(sink_.videoHost());
  if (!video) return;
  sink_.videoPlaced(video);
  const std::string padType = sink_.padType();
  calls_.GatherPlayInfo("1", padType);
  PLOG_E("%s  sessionId :%s", params_.padCode.c_str(), Tool::StringU::MaskText(sessionId).c_str());
  auto session = PlayControl::Instance()->Connect(params_.padCode, params_.padId, params_.wndRole, sink_.hwnd(), video);
  if (session) {
    session_.Set(session);
    sink_.showLoading(false);
    if (sink_.recordsInput()) session->ContinueInputRecord();
    calls_.GatherPlayInfo("2", padType);
    return;
  }
  Stop();
  ::PostMessageW(sink_.hwnd(), kFailedMessage, 0, 0);
}

void StreamPlayback::Stop() {
  std::shared_ptr<YunPlayer> old = session_.Take();
  // A forwarder on a capture thread may hold the last reference: the session still ends here, before
  // the video control it draws into goes.
  if (old) old->stop();
  old.reset();
  video_.Remove();
  sink_.stopped();
  PLOG_D("StopPlay end");
}

void StreamPlayback::ShowFailed() {
  const HWND self = sink_.hwnd();
  {
    CJustShowMsgBox box(::IsWindowVisible(self) ? self : nullptr);
    box.SetContent(playkit::PlayText(L"id_text_playback_failed").c_str());
    box.ResizeClient(300, 180);
    box.CenterWindow();
    box.ShowModal();
  }
  // The window may have been closed while the box was up, and this part with it.
  if (::IsWindow(self)) sink_.closeUnlessMacro(self);
}
