#include "connector.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <openssl/rand.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <functional>
#include <vector>

#include "log.h"
#include "qvplay/error_codes.h"
#include "websocket.h"

namespace qvplay {

namespace {

using Clock = std::chrono::steady_clock;

int MsLeft(Clock::time_point deadline) {
  const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
  return left > 0 ? static_cast<int>(left) : 0;
}

// Waits for `events` on fd until the deadline, in short slices so that a cancelled connect ends soon.
bool WaitFd(int fd, short events, Clock::time_point deadline, const std::function<bool()>& cancelled) {
  for (;;) {
    if (cancelled && cancelled()) return false;
    const int left = MsLeft(deadline);
    if (left <= 0) return false;
    pollfd p{fd, events, 0};
    const int r = poll(&p, 1, std::min(left, 50));
    if (r == 1) return true;
    if (r < 0 && errno != EINTR) return false;
  }
}

bool Resolve(const std::string& ip, uint16_t port, int type, sockaddr_storage& addr, socklen_t& len) {
  addrinfo hints{};
  hints.ai_family = AF_UNSPEC;
  hints.ai_socktype = type;
  hints.ai_flags = AI_NUMERICSERV;
  addrinfo* found = nullptr;
  if (getaddrinfo(ip.c_str(), std::to_string(port).c_str(), &hints, &found) != 0 || !found) return false;
  std::memcpy(&addr, found->ai_addr, found->ai_addrlen);
  len = found->ai_addrlen;
  freeaddrinfo(found);
  return true;
}

int ConnectTcp(const std::string& ip, uint16_t port, Clock::time_point deadline, const Cancelled& cancelled) {
  const int fd = BeginTcpConnect(ip, port);
  if (fd < 0) return -1;
  if (!WaitFd(fd, POLLOUT, deadline, cancelled) || !FinishTcpConnect(fd)) {
    close(fd);
    return -1;
  }
  return fd;
}

bool SendAll(int fd, const void* data, size_t size, Clock::time_point deadline, const Cancelled& cancelled) {
  auto p = static_cast<const uint8_t*>(data);
  while (size > 0) {
    const ssize_t n = send(fd, p, size, MSG_NOSIGNAL);
    if (n > 0) {
      p += n;
      size -= static_cast<size_t>(n);
      continue;
    }
    if (n < 0 && errno != EAGAIN && errno != EINTR) return false;
    if (!WaitFd(fd, POLLOUT, deadline, cancelled)) return false;
  }
  return true;
}

// The pad answers "QVPA" + nonce to "QVPP" + nonce + pad code.
bool PeerAnswers(const NodeTarget& t, Clock::time_point deadline, const Cancelled& cancelled) {
  sockaddr_storage addr{};
  socklen_t len = 0;
  if (t.udpIp.empty() || t.udpPort == 0 || !Resolve(t.udpIp, t.udpPort, SOCK_DGRAM, addr, len)) return false;
  const int fd = socket(addr.ss_family, SOCK_DGRAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
  if (fd < 0) return false;
  bool answered = false;
  if (connect(fd, reinterpret_cast<sockaddr*>(&addr), len) == 0) {
    uint8_t nonce[4];
    RAND_bytes(nonce, sizeof nonce);
    std::vector<uint8_t> probe = {'Q', 'V', 'P', 'P', nonce[0], nonce[1], nonce[2], nonce[3]};
    const auto n = static_cast<uint32_t>(t.padCode.size());
    for (int shift = 24; shift >= 0; shift -= 8) probe.push_back(static_cast<uint8_t>(n >> shift));
    probe.insert(probe.end(), t.padCode.begin(), t.padCode.end());
    for (int attempt = 0; attempt < 3 && !answered && MsLeft(deadline) > 0; ++attempt) {
      if (send(fd, probe.data(), probe.size(), MSG_NOSIGNAL) < 0) break;
      const auto until = std::min(deadline, Clock::now() + std::chrono::milliseconds(300));
      bool refused = false;
      while (!answered && !refused && MsLeft(until) > 0) {
        if (!WaitFd(fd, POLLIN, until, cancelled)) break;
        uint8_t reply[16];
        const ssize_t got = recv(fd, reply, sizeof reply, 0);
        if (got < 0)
          refused = errno == ECONNREFUSED;
        else
          answered = got == 8 && std::memcmp(reply, "QVPA", 4) == 0 && std::memcmp(reply + 4, nonce, 4) == 0;
      }
      if (refused) break;
    }
  }
  close(fd);
  return answered;
}

bool Upgrade(int fd, const NodeTarget& t, Clock::time_point deadline, const Cancelled& cancelled) {
  const std::string key = ws::MakeKey();
  const std::string request = ws::UpgradeRequest(t.ip, t.port, key);
  if (!SendAll(fd, request.data(), request.size(), deadline, cancelled)) return false;
  // Peek so that nothing after the head is consumed.
  constexpr size_t kMaxHead = 8192;
  std::vector<char> head(kMaxHead);
  while (MsLeft(deadline) > 0) {
    if (!WaitFd(fd, POLLIN, deadline, cancelled)) return false;
    const ssize_t n = recv(fd, head.data(), head.size(), MSG_PEEK);
    if (n <= 0) return false;
    const std::string_view seen(head.data(), static_cast<size_t>(n));
    const size_t end = seen.find("\r\n\r\n");
    if (end != std::string_view::npos) {
      const size_t headSize = end + 4;
      if (recv(fd, head.data(), headSize, 0) != static_cast<ssize_t>(headSize)) return false;
      return ws::UpgradeAccepted(std::string_view(head.data(), end), key);
    }
    if (static_cast<size_t>(n) >= kMaxHead) return false;
    // Wait for more of the head without spinning on the same peeked bytes.
    poll(nullptr, 0, 2);
  }
  return false;
}

}  // namespace

int BeginTcpConnect(const std::string& ip, uint16_t port) {
  sockaddr_storage addr{};
  socklen_t len = 0;
  if (ip.empty() || port == 0 || !Resolve(ip, port, SOCK_STREAM, addr, len)) return -1;
  const int fd = socket(addr.ss_family, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
  if (fd < 0) return -1;
  if (connect(fd, reinterpret_cast<sockaddr*>(&addr), len) != 0 && errno != EINPROGRESS) {
    close(fd);
    return -1;
  }
  return fd;
}

bool FinishTcpConnect(int fd) {
  int err = 0;
  socklen_t errLen = sizeof err;
  if (getsockopt(fd, SOL_SOCKET, SO_ERROR, &err, &errLen) != 0 || err != 0) return false;
  const int one = 1;
  setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
  return true;
}

OpenConnection OpenNode(const NodeTarget& t, int timeoutMs, const Cancelled& cancelled) {
  const auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
  OpenConnection result;
  if (t.kind == 3 && !PeerAnswers(t, deadline, cancelled)) {
    Log("%s: UDP peer %s:%u did not answer", t.padCode.c_str(), t.udpIp.c_str(), t.udpPort);
    result.error = kErrConnectFailed;
    return result;
  }
  const int fd = ConnectTcp(t.ip, t.port, deadline, cancelled);
  if (fd < 0) {
    Log("%s: connect to %s:%u (kind %d) failed", t.padCode.c_str(), t.ip.c_str(), t.port, t.kind);
    result.error = kErrConnectFailed;
    return result;
  }
  if (t.kind == 3 && !Upgrade(fd, t, deadline, cancelled)) {
    Log("%s: WebSocket upgrade at %s:%u refused", t.padCode.c_str(), t.ip.c_str(), t.port);
    close(fd);
    result.error = kErrConnectFailed;
    return result;
  }
  result.fd = fd;
  result.webSocket = t.kind == 3;
  return result;
}

}  // namespace qvplay
