// The window takes another pad: the old pad's held keys are lifted and its key editor closed (its keys
// would be saved under the new code), its stream ends and the window reads the new pad's launch text,
// names the new pad and plays it. The new pad's system type (and with it the iOS layout) is not the old
// one's: it is "Android" until the new pad's information tells otherwise. Group control switches with a
// launch record; the host's switch comes as a launch text on its channel thread and runs on the UI
// thread, where the host moves its channel to the new pad's slots before the window asks anything for
// the pad.
#pragma once

#include <functional>
#include <string>
#include <utility>

#include "win/types.h"

class HandlerCalls;
struct LaunchInfo;
struct PlayParams;

class PadSwitch {
 public:
  struct Sink {
    std::function<HWND()> hwnd;
    // The old pad's keys and stream end; it leaves the session events' bridge.
    std::function<void()> leavePad;
    // The new pad's keys, a recovery of its own, its session still to come; it joins the bridge.
    std::function<void()> enterPad;
    std::function<void()> showNames;
    std::function<void()> beginPlay;
  };

  PadSwitch(PlayParams& params, HandlerCalls& calls, Sink sink)
      : params_(params), calls_(calls), sink_(std::move(sink)) {}

  void SwitchPad(const LaunchInfo& launch);
  void SwitchDev(const std::string& launchText);

 private:
  void TakePad(const LaunchInfo& launch);

  PlayParams& params_;
  HandlerCalls& calls_;
  Sink sink_;
};
