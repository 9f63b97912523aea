// What the play window does when its connection fails or drops, and with the answer of a refresh of
// the pad's connection information: a refused session asks for a new one, a lost network reconnects
// after a delay, the pad's next way in is tried, the information is refreshed, and what is left says
// why in a box and closes the window (the idle code leaves the reconnect button up instead).
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>

#include "duilib/UIlib.h"

class CVideoImageUI;
class ConnectionRecovery;
class HandlerCalls;
class YunPlayer;
struct PlayParams;

class RecoveryFlow {
 public:
  struct Sink {
    std::function<HWND()> hwnd;
    std::function<std::shared_ptr<YunPlayer>()> session;
    // The session of the next way in takes the dropped one's place.
    std::function<void(std::shared_ptr<YunPlayer> next)> replaceSession;
    std::function<CVideoImageUI*()> video;
    std::function<void()> stopPlay;
    std::function<void()> beginPlay;
    std::function<void(bool shown)> showLoading;
    std::function<void()> leaveGroup;
    // A modal box; the window may be gone after it.
    std::function<void(const std::wstring& text)> showBox;
    std::function<void(HWND self)> closeUnlessMacro;
    // Names the window and its pad in the keys of delayed tasks.
    std::function<std::uint64_t()> taskGeneration;
  };

  RecoveryFlow(DuiLib::CPaintManagerUI& pm, const PlayParams& params, HandlerCalls& calls, ConnectionRecovery& counts,
               Sink sink)
      : pm_(pm), params_(params), calls_(calls), counts_(counts), sink_(std::move(sink)) {}

  // The connection failed or dropped with the code; text: the SDK's words for it.
  void Failed(int code, const std::wstring& text);
  // The answer of the refresh the flow asked for.
  void RefreshAnswered(const std::string& json);

 private:
  bool SyncWithHandler() const;
  void ReconnectNow();
  bool ConnectNextWay();
  bool StartRefresh();
  std::wstring FailedWithCode() const;
  // Says why and closes; self: the window's handle from before the box.
  void EndWith(const std::wstring& text, HWND self);

  DuiLib::CPaintManagerUI& pm_;
  const PlayParams& params_;
  HandlerCalls& calls_;
  ConnectionRecovery& counts_;
  Sink sink_;
};
