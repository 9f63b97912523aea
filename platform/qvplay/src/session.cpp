#include "session.h"

#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>

#include "log.h"
#include "qvplay/error_codes.h"
#include "websocket.h"
#include "wire_writer.h"

namespace qvplay {

namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

constexpr int kConnectTimeoutMs = 3000;
constexpr auto kHandshakeTimeout = 5s;
constexpr auto kSilenceLimit = 6s;
constexpr auto kPingInterval = 1s;
constexpr int kMaxReconnects = 5;
constexpr size_t kMaxQueued = 16u << 20;
constexpr int kReadsPerTurn = 64;

std::chrono::milliseconds Backoff(int attempt) {
  return std::min<std::chrono::milliseconds>(500ms * (1 << std::min(attempt - 1, 4)), 4000ms);
}

uint64_t SteadyUs() {
  return std::chrono::duration_cast<std::chrono::microseconds>(Clock::now().time_since_epoch()).count();
}

}  // namespace

Session::Session(SessionParams params, SessionHandler* handler) : params_(std::move(params)), handler_(handler) {}

Session::~Session() { CloseSocket(); }

const std::string& Session::PadCode() const {
  static const std::string empty;
  return params_.nodes.empty() ? empty : params_.nodes.front().padCode;
}

int Session::ConnectNow() {
  int error = kErrConnectFailed;
  for (size_t i = 0; i < params_.nodes.size(); ++i) {
    const OpenConnection c = OpenNode(params_.nodes[i], kConnectTimeoutMs);
    if (c.fd >= 0) {
      nodeIndex_ = i;
      Attach(c);
      return 0;
    }
    error = c.error;
  }
  return error;
}

void Session::TryConnect() {
  connectFirst_ = state_ == State::Pending;
  connectEnd_ = connectFirst_ ? params_.nodes.size() : nodeIndex_ + 1;
  ConnectFrom(connectFirst_ ? 0 : nodeIndex_);
}

// TCP kinds connect while the loop serves its other sessions; the WebRTC kind's peer check and
// upgrade are short exchanges made in one go.
void Session::ConnectFrom(size_t node) {
  for (size_t i = node; i < connectEnd_ && !silenced_; ++i) {
    const NodeTarget& target = params_.nodes[i];
    nodeIndex_ = i;
    if (target.kind == 3) {
      const OpenConnection c = OpenNode(target, kConnectTimeoutMs, [this] { return silenced_.load(); });
      if (c.fd >= 0) {
        Attach(c);
        return;
      }
      continue;
    }
    const int fd = BeginTcpConnect(target.ip, target.port);
    if (fd < 0) continue;
    fd_ = fd;
    state_ = State::Connecting;
    deadline_ = Clock::now() + std::chrono::milliseconds(kConnectTimeoutMs);
    return;
  }
  ConnectFailed();
}

void Session::ConnectFailed() {
  Log("%s: no node reachable", PadCode().c_str());
  if (connectFirst_)
    End(kErrConnectFailed);
  else
    Lost(kErrReconnectFailed);
}

void Session::Attach(const OpenConnection& c) {
  fd_ = c.fd;
  in_ = std::make_unique<wire::InboundStream>(c.webSocket);
  {
    std::lock_guard lock(outLock_);
    webSocket_ = c.webSocket;
    out_.clear();
    outSent_ = 0;
  }
  BeginHandshake();
}

void Session::BeginHandshake() {
  const NodeTarget& node = params_.nodes[nodeIndex_];
  {
    std::lock_guard lock(outLock_);
    Queue([&](std::vector<uint8_t>& out) {
      wire::WriteHello(out, static_cast<uint8_t>(node.kind), node.kind == 3 ? node.udpIp : "",
                       node.kind == 3 ? node.udpPort : 0);
    });
  }
  state_ = State::Hello;
  deadline_ = Clock::now() + kHandshakeTimeout;
  lastReceive_ = Clock::now();
}

void Session::Queue(const std::function<void(std::vector<uint8_t>&)>& write) {
  if (!webSocket_) {
    write(out_);
    return;
  }
  std::vector<uint8_t> frames;
  write(frames);
  // One WebSocket message per protocol frame.
  size_t at = 0;
  while (at + wire::kHeaderSize <= frames.size()) {
    const size_t length =
        (size_t{frames[at]} << 24) | (size_t{frames[at + 1]} << 16) | (size_t{frames[at + 2]} << 8) | frames[at + 3];
    const size_t size = wire::kHeaderSize + length;
    ws::AppendMessage(out_, ws::kBinary, std::span<const uint8_t>(frames.data() + at, size));
    at += size;
  }
}

bool Session::Send(const std::function<void(std::vector<uint8_t>&)>& write) {
  if (!online_) return false;
  {
    std::lock_guard lock(outLock_);
    if (out_.size() - outSent_ > kMaxQueued) return false;
    Queue(write);
  }
  if (wake_) wake_();
  return true;
}

// Both change what the next login asks for too, so they are kept under the queue's lock, which the
// login is built under.
void Session::SetHoldVideo(bool hold) {
  {
    std::lock_guard lock(outLock_);
    if (params_.holdVideo == hold) return;
    params_.holdVideo = hold;
    if (!online_) return;
    Queue([&](std::vector<uint8_t>& out) {
      wire::WriteU8Message(out, wire::MsgType::StreamControl, hold ? 0 : 1);
      if (!hold) wire::WriteEmpty(out, wire::MsgType::KeyFrameRequest);
    });
  }
  if (wake_) wake_();
}

void Session::SetLevel(const VideoLevel& level, bool autoQuality) {
  {
    std::lock_guard lock(outLock_);
    params_.level = level;
    params_.autoQuality = autoQuality;
    if (!online_) return;
    Queue([&](std::vector<uint8_t>& out) {
      wire::WriteSetVideoLevel(out, level, autoQuality);
      wire::WriteEmpty(out, wire::MsgType::KeyFrameRequest);
    });
  }
  if (wake_) wake_();
}

short Session::PollEvents() {
  if (fd_ < 0) return 0;
  if (state_ == State::Connecting) return POLLOUT;
  std::lock_guard lock(outLock_);
  return static_cast<short>(POLLIN | (out_.size() > outSent_ ? POLLOUT : 0));
}

void Session::OnReady(short revents) {
  if (fd_ < 0) return;
  if (state_ == State::Connecting) {
    if (FinishTcpConnect(fd_)) {
      Attach({.fd = fd_, .webSocket = false, .error = 0});
    } else {
      CloseSocket();
      ConnectFrom(nodeIndex_ + 1);
    }
    return;
  }
  if (revents & (POLLIN | POLLHUP | POLLERR)) ReadAvailable();
  if (fd_ >= 0 && (revents & POLLOUT)) WriteAvailable();
}

void Session::ReadAvailable() {
  for (int i = 0; i < kReadsPerTurn && fd_ >= 0 && !silenced_; ++i) {
    const auto area = in_->WriteArea();
    const ssize_t n = recv(fd_, area.data(), area.size(), 0);
    if (n < 0 && (errno == EAGAIN || errno == EINTR)) return;
    if (n <= 0) {
      Log("%s: connection closed by the pad", PadCode().c_str());
      Lost(kErrNetworkLost);
      return;
    }
    lastReceive_ = Clock::now();
    if (int code = in_->Commit(static_cast<size_t>(n))) {
      Log("%s: bad input from the pad (code 0x%X), session ended", PadCode().c_str(), code);
      End(code);
      return;
    }
    std::vector<uint8_t> ping;
    if (in_->TakePing(ping)) {
      std::lock_guard lock(outLock_);
      ws::AppendMessage(out_, ws::kPong, ping);
    }
    if (in_->Closed()) {
      Log("%s: WebSocket closed by the pad", PadCode().c_str());
      Lost(kErrNetworkLost);
      return;
    }
    if (!in_->FrameReady()) continue;
    wire::PadMessage message;
    if (int code = wire::ParsePadMessage(in_->Type(), in_->Payload(), message)) {
      Log("%s: bad message 0x%04X from the pad (code 0x%X), session ended", PadCode().c_str(), in_->Type(), code);
      End(code);
      return;
    }
    Handle(message);
    if (in_) in_->NextFrame();
  }
}

void Session::WriteAvailable() {
  bool failed = false;
  {
    std::lock_guard lock(outLock_);
    while (out_.size() > outSent_) {
      const ssize_t n = send(fd_, out_.data() + outSent_, out_.size() - outSent_, MSG_NOSIGNAL | MSG_DONTWAIT);
      if (n > 0) {
        outSent_ += static_cast<size_t>(n);
        continue;
      }
      failed = !(n < 0 && (errno == EAGAIN || errno == EINTR));
      break;
    }
    if (outSent_ == out_.size()) {
      out_.clear();
      outSent_ = 0;
    }
  }
  if (failed) {
    Log("%s: sending to the pad failed", PadCode().c_str());
    Lost(kErrNetworkLost);
  }
}

void Session::Handle(const wire::PadMessage& m) {
  using wire::MsgType;
  if (m.type == MsgType::SessionEnd) {
    Log("%s: the pad ended the session (code 0x%X)", PadCode().c_str(), m.result);
    End(m.result);
    return;
  }
  if (state_ == State::Hello || state_ == State::Login) {
    const MsgType expected = state_ == State::Hello ? MsgType::HelloAck : MsgType::LoginAck;
    if (m.type != expected) {
      Log("%s: message 0x%04X during the handshake, session ended", PadCode().c_str(), static_cast<int>(m.type));
      End(kErrMalformedMessage);
      return;
    }
    if (m.result != 0) {
      Log("%s: the pad refused the %s (code 0x%X)", PadCode().c_str(), state_ == State::Hello ? "hello" : "login",
          m.result);
      End(m.result);
      return;
    }
    if (state_ == State::Hello) {
      std::lock_guard lock(outLock_);
      Queue([&](std::vector<uint8_t>& out) {
        wire::WriteLogin(out, {.userId = params_.userId,
                               .sessionId = params_.sessionId,
                               .padCode = PadCode(),
                               .businessType = params_.businessType,
                               .level = params_.level,
                               .autoQuality = params_.autoQuality,
                               .holdVideo = params_.holdVideo});
      });
      state_ = State::Login;
      deadline_ = Clock::now() + kHandshakeTimeout;
      return;
    }
    state_ = State::Live;
    everLive_ = true;
    attempt_ = 0;
    nextPing_ = Clock::now();
    {
      std::lock_guard lock(outLock_);
      if (!params_.holdVideo) Queue([](std::vector<uint8_t>& out) { wire::WriteEmpty(out, MsgType::KeyFrameRequest); });
      online_ = true;
    }
    if (!silenced_) handler_->OnConnected(m.controlMode, m.value);
    return;
  }
  switch (m.type) {
    case MsgType::HelloAck:
    case MsgType::LoginAck:
      Log("%s: handshake answer after the handshake, session ended", PadCode().c_str());
      End(kErrMalformedMessage);
      return;
    case MsgType::Pong:
      if (!silenced_) handler_->OnDelay(static_cast<int>((SteadyUs() - m.timeUs) / 1000));
      return;
    case MsgType::VideoFrame:
      if (silenced_) return;
      if (int code = handler_->OnVideo(m)) {
        Log("%s: the decoder rejected the video (frame %u), session ended", PadCode().c_str(), m.frameNumber);
        End(code);
      }
      return;
    default:
      if (!silenced_) handler_->OnPadEvent(m);
      return;
  }
}

void Session::Lost(int codeIfFinal) {
  CloseSocket();
  online_ = false;
  if (silenced_) {
    state_ = State::Ended;
    return;
  }
  if (everLive_ && params_.reconnectable) {
    if (attempt_ >= kMaxReconnects) {
      End(kErrReconnectFailed);
      return;
    }
    ++attempt_;
    state_ = State::Backoff;
    deadline_ = Clock::now() + Backoff(attempt_);
    Log("%s: connection lost, reconnect %d", PadCode().c_str(), attempt_);
    handler_->OnReconnecting(attempt_);
    return;
  }
  End(codeIfFinal);
}

void Session::End(int code) {
  CloseSocket();
  online_ = false;
  if (state_ == State::Ended) return;
  state_ = State::Ended;
  Log("%s: session ended with code %d (0x%X)", PadCode().c_str(), code, code);
  if (!silenced_) handler_->OnDisconnected(code);
}

void Session::CloseSocket() {
  if (fd_ >= 0) close(fd_);
  fd_ = -1;
  in_.reset();
}

void Session::Close() {
  silenced_ = true;
  if (fd_ >= 0 && (state_ == State::Live || state_ == State::Login)) {
    std::lock_guard lock(outLock_);
    Queue([](std::vector<uint8_t>& out) { wire::WriteEmpty(out, wire::MsgType::Bye); });
    // Best effort: whatever fits in the socket now.
    send(fd_, out_.data() + outSent_, out_.size() - outSent_, MSG_NOSIGNAL | MSG_DONTWAIT);
  }
  CloseSocket();
  online_ = false;
  state_ = State::Ended;
}

void Session::OnTime(SteadyTime now) {
  switch (state_) {
    case State::Pending: TryConnect(); return;
    case State::Connecting:
      if (now >= deadline_) {
        CloseSocket();
        ConnectFrom(nodeIndex_ + 1);
      }
      return;
    case State::Hello:
    case State::Login:
      if (now >= deadline_) {
        Log("%s: no handshake answer in time", PadCode().c_str());
        Lost(kErrHandshakeTimeout);
      }
      return;
    case State::Live:
      if (now - lastReceive_ >= kSilenceLimit) {
        Log("%s: nothing from the pad for %lld s", PadCode().c_str(),
            static_cast<long long>(std::chrono::duration_cast<std::chrono::seconds>(kSilenceLimit).count()));
        Lost(kErrNetworkLost);
        return;
      }
      if (now >= nextPing_) {
        nextPing_ = now + kPingInterval;
        std::lock_guard lock(outLock_);
        Queue([&](std::vector<uint8_t>& out) { wire::WritePing(out, ++pingSequence_, SteadyUs()); });
      }
      return;
    case State::Backoff:
      if (now >= deadline_) TryConnect();
      return;
    case State::Ended: return;
  }
}

SteadyTime Session::NextDeadline() const {
  switch (state_) {
    case State::Pending: return Clock::now();
    case State::Connecting:
    case State::Hello:
    case State::Login:
    case State::Backoff: return deadline_;
    case State::Live: return std::min(nextPing_, lastReceive_ + kSilenceLimit);
    case State::Ended: break;
  }
  return SteadyTime::max();
}

}  // namespace qvplay
