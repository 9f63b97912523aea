// The host's answers about the pad being played. A new session (its id, with the connection nodes
// when it brings them) starts the stream again unless the pad still plays; an answer without a session
// says why (or that there is no connection information) and closes the window instead of leaving it
// under its loading pop-up; the pad's information gives its system type and answers a refresh of its
// connection data.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <utility>

#include "win/types.h"

class YunPlayer;
struct PlayParams;

class SessionAnswers {
 public:
  struct Sink {
    std::function<HWND()> hwnd;
    std::function<std::shared_ptr<YunPlayer>()> session;
    std::function<void()> stopPlay;
    std::function<void()> beginPlay;
    std::function<void(bool shown)> showLoading;
    std::function<void()> leaveGroup;
    // A modal box; the window may be gone after it.
    std::function<void(const std::wstring& text)> showBox;
    std::function<void(HWND self)> closeUnlessMacro;
    // The pad's system type is known (an iOS pad takes its layout).
    std::function<void()> padTypeKnown;
    // A refresh of the connection data waits for the pad's information.
    std::function<bool()> refreshPending;
    std::function<void(const std::string& json)> refreshAnswered;
  };

  SessionAnswers(const PlayParams& params, Sink sink) : params_(params), sink_(std::move(sink)) {}

  // On the UI thread.
  void SessionInfo(const std::string& json);
  void NoSession(const std::string& reason);
  // On the host's channel thread.
  void PadInfo(const std::string& json);

  bool SessionIdReceived() const { return sessionIdReceived_; }
  const std::string& PadType() const { return padType_; }
  // Another pad: its session id has yet to come, and its system type with its pad information.
  void ForgetPad() {
    sessionIdReceived_ = false;
    padType_ = kStartPadType;
  }

 private:
  void ApplyPadInfo(const std::string& json);

  const PlayParams& params_;
  Sink sink_;
  static constexpr const char* kStartPadType = "Android";
  std::string padType_ = kStartPadType;
  bool sessionIdReceived_ = false;
};
