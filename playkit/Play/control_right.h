// The control right over the pad as the play window shows it: "控制中" in the title bar and in full
// screen while the connected pad is controlled; a change of the right sets the stream's quality again,
// lays the video out anew (timer 11048), tells the group or, for a script, the host, and starts the
// group's connection check; another user's request for control is answered by the user's choice; a
// short control time left says so, and none left closes the window.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <utility>

#include "duilib/UIlib.h"

class ConnectionRecovery;
class HandlerCalls;
class YunPlayer;
struct PlayParams;

class ControlRight {
 public:
  static constexpr UINT_PTR kVideoRelayoutTimer = 11048;

  struct Sink {
    std::function<HWND()> hwnd;
    std::function<std::shared_ptr<YunPlayer>()> session;
    std::function<int()> qualityLevel;
    std::function<bool()> keyMappingOn;
    // The group's main window waits under the loading pop-up until the group connected.
    std::function<void()> awaitGroup;
    // A modal box; true when the user confirmed. The window may be gone after it.
    std::function<bool(const std::wstring& text, const std::wstring& title, bool withCancel)> showBox;
    std::function<void(HWND self)> closeUnlessMacro;
  };

  ControlRight(DuiLib::CPaintManagerUI& pm, const PlayParams& params, HandlerCalls& calls, ConnectionRecovery& recovery,
               Sink sink)
      : pm_(pm), params_(params), calls_(calls), recovery_(recovery), sink_(std::move(sink)) {}

  // The right changed (also the state the connection started with).
  void Changed(int state);
  // The notice of a change: only the mark.
  void Notice(int state);
  void ShowMode(bool shown);
  void Requested();
  void TimeLeft(int seconds);

 private:
  DuiLib::CPaintManagerUI& pm_;
  const PlayParams& params_;
  HandlerCalls& calls_;
  ConnectionRecovery& recovery_;
  Sink sink_;
};
