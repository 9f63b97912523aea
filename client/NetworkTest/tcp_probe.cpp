/*
 * Times one non-blocking connect, and takes service URLs apart into the host and port such a
 * connect needs. The probe resolves the name, starts connecting to the first address found, then
 * polls the socket until the connect ends, the time is up or a stop is requested. Each exit either
 * sets connected or fills in the error.
 */
#include "NetworkTest/tcp_probe.h"

#include <fcntl.h>
#include <netdb.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>

namespace nettest {
namespace {

int ElapsedMs(std::chrono::steady_clock::time_point since) {
  return static_cast<int>(
      std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - since).count());
}

// Closes the socket on each return path of the probe; -1 means there is nothing to close.
struct Fd {
  int fd = -1;
  ~Fd() {
    if (fd >= 0) ::close(fd);
  }
};

}  // namespace

ProbeResult ProbeTcp(const std::string& host, int port, int timeoutMs, const std::atomic<bool>& stop) {
  ProbeResult result;
  if (host.empty() || port <= 0 || port > 65535) {
    result.error = "无效的地址";
    return result;
  }
  // Taken before the name lookup, so the reported time and the timeout both include resolving.
  const auto start = std::chrono::steady_clock::now();
  addrinfo hints{};
  hints.ai_family = AF_UNSPEC;
  hints.ai_socktype = SOCK_STREAM;
  addrinfo* found = nullptr;
  if (const int rc = ::getaddrinfo(host.c_str(), std::to_string(port).c_str(), &hints, &found); rc != 0) {
    result.error = std::string("无法解析地址: ") + ::gai_strerror(rc);
    result.milliseconds = ElapsedMs(start);
    return result;
  }
  Fd sock;
  sock.fd = ::socket(found->ai_family, found->ai_socktype | SOCK_NONBLOCK | SOCK_CLOEXEC, found->ai_protocol);
  int rc = sock.fd < 0 ? -1 : ::connect(sock.fd, found->ai_addr, found->ai_addrlen);
  // Saved at once, because freeaddrinfo may change errno before connect's outcome is examined.
  const int connectErrno = errno;
  ::freeaddrinfo(found);
  if (sock.fd < 0 || (rc != 0 && connectErrno != EINPROGRESS)) {
    result.error = std::strerror(sock.fd < 0 ? errno : connectErrno);
    result.milliseconds = ElapsedMs(start);
    return result;
  }
  // Short slices so a stop request ends the wait quickly.
  while (rc != 0) {
    if (stop.load()) {
      result.error = "已停止";
      result.milliseconds = ElapsedMs(start);
      return result;
    }
    const int left = timeoutMs - ElapsedMs(start);
    if (left <= 0) {
      result.error = "连接超时";
      result.milliseconds = ElapsedMs(start);
      return result;
    }
    pollfd p{sock.fd, POLLOUT, 0};
    // With timeoutMs 250 and no answer the waits are about 100, 100 and 50 ms, and stop is read
    // before each. An interrupted poll (EINTR) just goes round again.
    const int ready = ::poll(&p, 1, left < 100 ? left : 100);
    if (ready < 0 && errno != EINTR) {
      result.error = std::strerror(errno);
      result.milliseconds = ElapsedMs(start);
      return result;
    }
    // Readiness only says that the connect has ended, not how; SO_ERROR holds 0 for success or the
    // reason for the failure.
    if (ready > 0) {
      int soError = 0;
      socklen_t len = sizeof(soError);
      ::getsockopt(sock.fd, SOL_SOCKET, SO_ERROR, &soError, &len);
      if (soError != 0) {
        result.error = std::strerror(soError);
        result.milliseconds = ElapsedMs(start);
        return result;
      }
      rc = 0;
    }
  }
  result.connected = true;
  result.milliseconds = ElapsedMs(start);
  return result;
}

bool SplitServiceAddress(const std::string& url, std::string& host, int& port) {
  const size_t scheme = url.find("://");
  if (scheme == std::string::npos) return false;
  const std::string name = url.substr(0, scheme);
  std::string rest = url.substr(scheme + 3);
  // The path goes first, so that an "@" or ":" inside it is not taken for user data or a port.
  rest = rest.substr(0, rest.find_first_of("/?#"));
  if (const size_t at = rest.rfind('@'); at != std::string::npos) rest = rest.substr(at + 1);
  // Another scheme starts at 0, which the final range check refuses unless the address names a
  // port.
  port = name == "https" ? 443 : name == "http" ? 80 : 0;
  if (!rest.empty() && rest[0] == '[') {
    const size_t close = rest.find(']');
    if (close == std::string::npos) return false;
    host = rest.substr(1, close - 1);
    rest = rest.substr(close + 1);
    if (!rest.empty() && rest[0] == ':') port = std::atoi(rest.c_str() + 1);
  } else if (const size_t colon = rest.find(':'); colon != std::string::npos) {
    host = rest.substr(0, colon);
    port = std::atoi(rest.c_str() + colon + 1);
  } else {
    host = rest;
  }
  return !host.empty() && port > 0 && port <= 65535;
}

}  // namespace nettest
