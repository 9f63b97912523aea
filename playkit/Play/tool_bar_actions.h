// What each item of the play window's tool bar and more bar does: keys and sensor readings for the pad,
// the turn, and the asks of the handler that made the window (the single-window handler, or in group
// control the group's handler with the window's pad): clipboard, screenshot, restart, the confirmed
// reset, the live stream, arranging, location, the SSH details and the neighbour pads, whose refusal
// (no pad that way) shows the first- or last-pad toast.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <utility>

#include "win/types.h"

class ConnectionRecovery;
class GroupControl;
class HandlerCalls;
class ScreenDirection;
class YunPlayer;
struct PlayParams;

class ToolBarActions {
 public:
  struct Parts {
    const PlayParams& params;
    HandlerCalls& calls;
    ConnectionRecovery& recovery;
    GroupControl& group;
    const ScreenDirection& direction;
  };
  struct Sink {
    std::function<HWND()> hwnd;
    std::function<std::shared_ptr<YunPlayer>()> session;
    std::function<void(int action, int code)> sendKey;
    std::function<bool()> shotWaitRunning;
    // The size of the pad's frames, 0 x 0 before the first.
    std::function<void(int& width, int& height)> frameSize;
    std::function<void(const std::string& keyword)> report;
    std::function<void(const wchar_t* textId, int font)> toast;
  };

  ToolBarActions(Parts parts, Sink sink) : parts_(parts), sink_(std::move(sink)) {}

  void VolumeUp();
  void VolumeDown();
  void OpenClipboard();
  void Screenshot();
  void Restart();
  // A factory reset loses the pad's data: it goes only once the user confirmed.
  void Reset();
  void Shake();
  void PreviousPad();
  void NextPad();
  // Play management found no pad the way the last switch asked.
  void NoNeighbour();
  void LiveStream();
  void ArrangeWindows();
  void Gps();

 private:
  Parts parts_;
  Sink sink_;
  bool atFirstPad_ = false;  // the last pad switch asked for went towards the first pad
};
