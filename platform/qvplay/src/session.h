// One pad session as a state machine that a SessionLoop drives: connect, hello, login, live traffic,
// pings, reconnection with back-off and the end with a disconnect code. All of its callbacks run on
// the loop's thread; Send() may be called from any thread and only queues.
#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "connector.h"
#include "inbound_stream.h"
#include "qvplay/video_level.h"

namespace qvplay {

using SteadyTime = std::chrono::steady_clock::time_point;

class SessionHandler {
 public:
  virtual ~SessionHandler() = default;
  virtual void OnConnected(int controlMode, int rotation) = 0;
  virtual void OnReconnecting(int attempt) = 0;
  virtual void OnDisconnected(int code) = 0;
  // 0, or the code that ends the session (a stream the decoder rejects).
  virtual int OnVideo(const wire::PadMessage& frame) = 0;
  virtual void OnPadEvent(const wire::PadMessage& event) = 0;
  virtual void OnDelay(int ms) = 0;
};

struct SessionParams {
  std::vector<NodeTarget> nodes;  // tried in order on the first connect
  int64_t userId = 0;
  std::string sessionId;
  int businessType = 0;
  VideoLevel level{};
  bool autoQuality = false;
  bool holdVideo = false;
  bool reconnectable = false;
};

class Session {
 public:
  Session(SessionParams params, SessionHandler* handler);
  ~Session();

  // Synchronous first connect on the caller's thread: 0 or the connect error. Without it the loop
  // connects on its own thread (TCP kinds without blocking it) and a failure ends the session.
  int ConnectNow();

  // Any thread. False when the session is not live or its queue is full.
  bool Send(const std::function<void(std::vector<uint8_t>&)>& write);
  bool Online() const { return online_; }
  // After this no handler call starts; the loop drops the session at its next turn.
  void Silence() { silenced_ = true; }
  bool Silenced() const { return silenced_; }
  const std::string& PadCode() const;
  void SetHoldVideo(bool hold);
  void SetLevel(const VideoLevel& level, bool autoQuality);

  // Loop side.
  void SetWake(std::function<void()> wake) { wake_ = std::move(wake); }
  int Fd() const { return fd_; }
  short PollEvents();
  void OnReady(short revents);
  void OnTime(SteadyTime now);
  SteadyTime NextDeadline() const;
  bool Ended() const { return state_ == State::Ended; }
  // Sends BYE best effort and closes.
  void Close();

 private:
  enum class State { Pending, Connecting, Hello, Login, Live, Backoff, Ended };

  void Attach(const OpenConnection& connection);
  void BeginHandshake();
  void ReadAvailable();
  void WriteAvailable();
  void Handle(const wire::PadMessage& message);
  void Queue(const std::function<void(std::vector<uint8_t>&)>& write);
  void Lost(int codeIfFinal);
  void End(int code);
  void CloseSocket();
  void TryConnect();
  void ConnectFrom(size_t node);
  void ConnectFailed();

  SessionParams params_;
  SessionHandler* handler_;
  std::function<void()> wake_;
  State state_ = State::Pending;
  int fd_ = -1;
  std::unique_ptr<wire::InboundStream> in_;
  bool everLive_ = false;
  int attempt_ = 0;
  SteadyTime deadline_{};  // handshake time-out or back-off end
  SteadyTime lastReceive_{};
  SteadyTime nextPing_{};
  uint32_t pingSequence_ = 0;
  size_t nodeIndex_ = 0;
  size_t connectEnd_ = 0;      // nodes tried by the connect under way: up to this one
  bool connectFirst_ = false;  // the connect under way is the session's first

  mutable std::mutex outLock_;
  std::vector<uint8_t> out_;
  bool webSocket_ = false;
  size_t outSent_ = 0;
  std::atomic<bool> online_{false};
  std::atomic<bool> silenced_{false};
};

}  // namespace qvplay
