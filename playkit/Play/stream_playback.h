// Playing the pad's stream in the window, begun and stopped: a pad whose session id has not come yet
// asks the host for one and waits under the loading pop-up; otherwise the video control goes into the
// layout's host and the pad is connected through play-session control. A failed connection says so in
// a box and closes the window unless a macro runs. Stopping ends the session before the control it
// draws into goes.
#pragma once

#include <functional>
#include <string>
#include <utility>

#include "duilib/UIlib.h"

class CVideoImageUI;
class HandlerCalls;
class SharedSession;
class VideoPlacement;
struct PlayParams;

class StreamPlayback {
 public:
  // Posted to the window after a failed connection: the box runs its own loop, never under Create.
  static constexpr UINT kFailedMessage = WM_USER + 3102;

  struct Sink {
    std::function<HWND()> hwnd;
    std::function<bool()> sessionIdReceived;
    std::function<std::string()> padType;
    std::function<DuiLib::CControlUI*()> videoHost;
    std::function<void(bool shown)> showLoading;
    // The new video control, before the pad connects into it.
    std::function<void(CVideoImageUI* video)> videoPlaced;
    // The input lines of a macro recording go on in the new session.
    std::function<bool()> recordsInput;
    std::function<void()> stopped;
    std::function<void(HWND self)> closeUnlessMacro;
  };

  StreamPlayback(const PlayParams& params, HandlerCalls& calls, SharedSession& session, VideoPlacement& video,
                 Sink sink)
      : params_(params), calls_(calls), session_(session), video_(video), sink_(std::move(sink)) {}

  void Begin();
  void Stop();
  // kFailedMessage: the box, then the close.
  void ShowFailed();

 private:
  const PlayParams& params_;
  HandlerCalls& calls_;
  SharedSession& session_;
  VideoPlacement& video_;
  Sink sink_;
};
