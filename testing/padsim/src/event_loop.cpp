// The one thread that listens, reads and writes for every pad.
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/epoll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "simulator_impl.h"

namespace zu::padsim {
namespace {

// Both the size of one read and the sent prefix that Flush lets build up before it shifts the
// output buffer.
constexpr size_t kReadChunk = 65536;
// Frames are skipped while a client has this much unsent: a slow reader never makes the pad buffer
// without bound.
constexpr size_t kMaxBacklog = 2 * 1024 * 1024;

}  // namespace

// Makes wakeFd readable, so that a blocked epoll_wait returns before its timeout.
void Simulator::Impl::Wake() {
  const uint64_t one = 1;
  [[maybe_unused]] const ssize_t n = write(wakeFd, &one, sizeof one);
}

int64_t Simulator::Impl::NowUs() const {
  return std::chrono::duration_cast<std::chrono::microseconds>(Clock::now() - started).count();
}

// When reached from Run, the callback is called with the mutex held.
void Simulator::Impl::Log(const std::string& line) {
  if (options.onLog) options.onLog(line);
}

// The mutex is held for all work on pads and connections and released only around epoll_wait, so
// other threads get their turn while the loop sleeps. Each round handles events, then timers, and
// erases closed connections last.
void Simulator::Impl::Run() {
  epoll_event events[64];
  std::unique_lock lock(mutex);
  while (running) {
    const int timeout = NextTimeoutMs(Clock::now());
    lock.unlock();
    const int n = epoll_wait(epollFd, events, 64, timeout);
    lock.lock();
    // running may have changed while the mutex was free.
    if (!running) break;
    for (int i = 0; i < n; ++i) {
      const uint64_t token = events[i].data.u64;
      if (token == 0) {
        uint64_t count;
        // Without this read the descriptor would stay readable and every later wait would return
        // at once.
        [[maybe_unused]] const ssize_t r = read(wakeFd, &count, sizeof count);
        continue;
      }
      if (auto l = listeners.find(token); l != listeners.end()) {
        const Listener listener = l->second;
        Pad* pad = FindPad(listener.padCode);
        if (!pad) continue;
        if (listener.slot == 3)
          AnswerProbe(*pad);
        else
          Accept(listener);
        continue;
      }
      auto it = connections.find(token);
      // An earlier event of the same batch may have closed this connection. Looking it up by token
      // rather than descriptor keeps a reused descriptor number from being taken for the old
      // connection.
      if (it == connections.end() || it->second->closed) continue;
      Connection& c = *it->second;
      // EPOLLHUP and EPOLLERR are reported whatever the interest set; reading then finds the end
      // or the error and closes.
      if (events[i].events & (EPOLLIN | EPOLLHUP | EPOLLERR)) ReadFrom(c);
      if (!c.closed && (events[i].events & EPOLLOUT)) Flush(c);
    }
    RunTimers(Clock::now());
    Reap();
  }
}

// Finds the nearest due frame or delayed pong, looking at most a second ahead. A closed connection
// gives 0, so that Reap gets to it without a wait.
int Simulator::Impl::NextTimeoutMs(Clock::time_point now) {
  Clock::time_point next = now + std::chrono::seconds(1);
  for (auto& [id, c] : connections) {
    if (c->closed) return 0;
    const Pad* pad = FindPad(c->padCode);
    if (!pad) continue;
    if (c->stage == Connection::Stage::LoggedIn && c->videoOn && !pad->stalled) next = std::min(next, c->nextFrame);
    if (!c->delayedPongs.empty()) next = std::min(next, c->delayedPongs.front().first);
  }
  if (next <= now) return 0;
  // The cast rounds down, so one is added to avoid waking too early: 12.4 ms left gives 13.
  return static_cast<int>(std::chrono::duration_cast<std::chrono::milliseconds>(next - now).count()) + 1;
}

// Sends the pongs that are due and queues at most one frame for each connection.
void Simulator::Impl::RunTimers(Clock::time_point now) {
  for (auto& [id, cp] : connections) {
    Connection& c = *cp;
    if (c.closed) continue;
    Pad* pad = FindPad(c.padCode);
    if (!pad) continue;
    while (!c.delayedPongs.empty() && c.delayedPongs.front().first <= now && !pad->stalled) {
      SendRaw(c, c.delayedPongs.front().second);
      c.delayedPongs.pop_front();
    }
    if (c.stage != Connection::Stage::LoggedIn || !c.videoOn || pad->stalled || now < c.nextFrame) continue;
    const auto period = std::chrono::microseconds(1000000 / std::max(c.info.level.fps, 1));
    c.nextFrame += period;
    // A late loop skips missed frames instead of sending a burst. With a 50 ms period, a frame due
    // at 100 ms and handled at 170 moves to 150, which is past, and so to 220; handled at 120 it
    // stays at 150.
    if (c.nextFrame < now) c.nextFrame = now + period;
    // nextFrame has already moved on, so a frame skipped here is lost and not retried at once.
    if (c.pipe->busy || c.out.size() - c.outSent > kMaxBacklog) continue;
    QueueFrame(c, *pad);
  }
}

// The caller must have checked that the pad exists, since it is used here without a test.
void Simulator::Impl::Accept(const Listener& listener) {
  Pad* pad = FindPad(listener.padCode);
  const int fd = accept4(pad->listenFd[listener.slot], nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
  if (fd < 0) return;
  const int one = 1;
  setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
  auto c = std::make_unique<Connection>();
  c->id = nextToken++;
  c->fd = fd;
  // Slots count from 0 and connection kinds from 1.
  c->kind = static_cast<ConnectKind>(listener.slot + 1);
  c->padCode = pad->config.padCode;
  c->stage = c->kind == ConnectKind::WebRtc ? Connection::Stage::Upgrade : Connection::Stage::AwaitHello;
  c->pipe = std::make_shared<VideoPipe>();
  epoll_event ev{};
  ev.data.u64 = c->id;
  // Added with no events; UpdateInterest then asks for input unless the pad is stalled.
  ev.events = 0;
  epoll_ctl(epollFd, EPOLL_CTL_ADD, fd, &ev);
  Connection& ref = *c;
  connections.emplace(c->id, std::move(c));
  UpdateInterest(ref);
}

// A probe is a 4-byte magic, a 32-bit nonce and the pad code, with nothing after it. Only a
// matching code is answered, with the nonce echoed so that the sender can pair the two.
void Simulator::Impl::AnswerProbe(Pad& pad) {
  uint8_t buffer[512];
  sockaddr_storage from{};
  socklen_t fromLength = sizeof from;
  const ssize_t n = recvfrom(pad.udpFd, buffer, sizeof buffer, 0, reinterpret_cast<sockaddr*>(&from), &fromLength);
  // This also catches the -1 of a failed recvfrom before n is cast to an unsigned size.
  if (n < 8 || std::memcmp(buffer, wire::kProbeMagic, 4) != 0) return;
  wire::Reader r(buffer + 4, static_cast<size_t>(n) - 4);
  const uint32_t nonce = r.U32();
  const std::string code = r.Str();
  if (!r.Complete() || code != pad.config.padCode) return;
  wire::Writer w;
  w.Bytes(wire::kProbeAnswerMagic, 4).U32(nonce);
  sendto(pad.udpFd, w.Data().data(), w.Data().size(), 0, reinterpret_cast<sockaddr*>(&from), fromLength);
}

// Does a single recv; epoll is level-triggered here, so input beyond 64 KiB is reported again in
// the next round.
void Simulator::Impl::ReadFrom(Connection& c) {
  uint8_t buffer[kReadChunk];
  const ssize_t n = recv(c.fd, buffer, sizeof buffer, 0);
  if (n < 0 && (errno == EAGAIN || errno == EINTR)) return;
  if (n <= 0) {
    Close(c, "closed by the client");
    return;
  }
  const uint8_t* data = buffer;
  size_t size = static_cast<size_t>(n);
  std::vector<uint8_t> rest;
  if (c.stage == Connection::Stage::Upgrade) {
    const auto state = c.handshake.Feed(data, size, rest);
    if (state == ws::Handshake::State::NeedMore) return;
    const std::string& answer = c.handshake.Response();
    c.out.insert(c.out.end(), answer.begin(), answer.end());
    if (state == ws::Handshake::State::Refused) {
      c.closeWhenFlushed = true;
      Flush(c);
      return;
    }
    c.stage = Connection::Stage::AwaitHello;
    Flush(c);
    // Bytes that came in behind the upgrade request are already WebSocket data and go on to the
    // decoder below.
    data = rest.data();
    size = rest.size();
    if (size == 0) return;
  }
  int fault = 0;
  if (c.kind == ConnectKind::WebRtc) {
    fault = c.wsDecoder.Feed(data, size, [&](uint8_t opcode, const uint8_t* payload, size_t length) {
      // One read can hold several frames, and those behind a close must not be acted on.
      if (c.closed || c.closeWhenFlushed || fault) return;
      if (opcode == ws::kOpClose) {
        Close(c, "WebSocket closed by the client");
      } else if (opcode == ws::kOpPing) {
        const auto pong = ws::Encode(ws::kOpPong, payload, length);
        c.out.insert(c.out.end(), pong.begin(), pong.end());
        Flush(c);
      } else if (opcode == ws::kOpBinary) {
        ClientMessage m;
        fault = ParseClientFrame(payload, length, m);
        if (!fault) OnMessage(c, m);
      }
    });
  } else {
    fault = c.reader.Feed(data, size, [&](const ClientMessage& m) {
      if (!c.closed && !c.closeWhenFlushed) OnMessage(c, m);
    });
  }
  if (fault && !c.closed) {
    char line[96];
    std::snprintf(line, sizeof line, "%s: bad input from the client (0x%X), connection closed", c.padCode.c_str(),
                  static_cast<unsigned>(fault));
    Log(line);
    // The line above has logged the reason, so none is passed.
    Close(c, nullptr);
  }
}

// Sends until the buffer is empty or the socket is full; what is left waits for EPOLLOUT. A
// stalled pad sends nothing and keeps its bytes.
void Simulator::Impl::Flush(Connection& c) {
  if (c.closed) return;
  const Pad* pad = FindPad(c.padCode);
  const bool stalled = pad && pad->stalled;
  while (!stalled && c.outSent < c.out.size()) {
    const ssize_t n = send(c.fd, c.out.data() + c.outSent, c.out.size() - c.outSent, MSG_NOSIGNAL);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && errno == EAGAIN) break;
    if (n <= 0) {
      Close(c, "write failed");
      return;
    }
    c.outSent += static_cast<size_t>(n);
  }
  if (c.outSent == c.out.size()) {
    c.out.clear();
    c.outSent = 0;
    if (c.closeWhenFlushed) {
      Close(c, nullptr);
      return;
    }
  } else if (c.outSent > kReadChunk) {
    // Shifting only after more than 64 KiB were sent avoids moving the buffer on each partial
    // write: of 100000 bytes with 70000 sent, 30000 move to the front, while with 40000 sent
    // nothing moves.
    c.out.erase(c.out.begin(), c.out.begin() + static_cast<std::ptrdiff_t>(c.outSent));
    c.outSent = 0;
  }
  UpdateInterest(c);
}

void Simulator::Impl::UpdateInterest(Connection& c) {
  if (c.closed) return;
  const Pad* pad = FindPad(c.padCode);
  const bool stalled = pad && pad->stalled;
  uint32_t want = 0;
  if (!stalled) {
    if (!c.closeWhenFlushed) want |= EPOLLIN;
    // Asked for only with bytes to send, as an idle socket is nearly always writable and would
    // keep waking the loop.
    if (c.outSent < c.out.size()) want |= EPOLLOUT;
  }
  if (want == c.interest) return;
  epoll_event ev{};
  ev.data.u64 = c.id;
  ev.events = want;
  epoll_ctl(epollFd, EPOLL_CTL_MOD, c.fd, &ev);
  c.interest = want;
}

// Only marks the connection closed and leaves it in the map, because callers up the stack still
// hold references to it and may be iterating. A second call does nothing.
void Simulator::Impl::Close(Connection& c, const char* why) {
  if (c.closed) return;
  c.closed = true;
  epoll_ctl(epollFd, EPOLL_CTL_DEL, c.fd, nullptr);
  close(c.fd);
  c.fd = -1;
  // Only the connection that holds the pad's session ends it; its info is kept as the last session
  // and touches still down are lifted.
  if (Pad* pad = FindPad(c.padCode); pad && pad->sessionConnection == c.id) {
    pad->sessionConnection = 0;
    pad->lastSession = c.info;
    pad->lastSession.loggedIn = false;
    for (auto& mark : pad->screen.touches) mark.down = false;
    // Whoever watches the log sees a pad's session end, as "logged in" shows its start.
    Log(c.padCode + ": session ended");
  }
  if (why) Log(c.padCode + ": connection " + why);
  changed.notify_all();
  Wake();
}

// Must run when nothing holds a reference to a Connection, which is why Run calls it at the end of
// a round.
void Simulator::Impl::Reap() {
  for (auto it = connections.begin(); it != connections.end();) {
    if (it->second->closed)
      it = connections.erase(it);
    else
      ++it;
  }
}

}  // namespace zu::padsim
