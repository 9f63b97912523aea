/*
 * Serves loopback TCP connections that echo, swallow or produce bytes, with one accepting thread
 * and one thread per connection. Start binds a system-chosen port; accepted sockets and their
 * threads are listed under the lock so that Stop can wake and join them. The counters are atomics
 * that can be read while traffic runs.
 */
#include "byte_ends.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <vector>

namespace zu::testkit {

int ConnectLoopback(int port) {
  const int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return -1;
  sockaddr_in sa{};
  sa.sin_family = AF_INET;
  sa.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  sa.sin_port = htons(static_cast<uint16_t>(port));
  if (connect(fd, reinterpret_cast<sockaddr*>(&sa), sizeof sa) != 0) {
    close(fd);
    return -1;
  }
  const int one = 1;
  // Sends small writes at once instead of letting Nagle's algorithm hold them back, which would
  // distort latency.
  setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
  return fd;
}

ByteEnd::ByteEnd(Mode mode, std::uint64_t sourceBytes) : mode_(mode), sourceBytes_(sourceBytes) {}

ByteEnd::~ByteEnd() { Stop(); }

bool ByteEnd::Start() {
  listenFd_ = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (listenFd_ < 0) return false;
  sockaddr_in sa{};
  sa.sin_family = AF_INET;
  sa.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t len = sizeof sa;
  if (bind(listenFd_, reinterpret_cast<sockaddr*>(&sa), sizeof sa) != 0 ||
      getsockname(listenFd_, reinterpret_cast<sockaddr*>(&sa), &len) != 0 || listen(listenFd_, SOMAXCONN) != 0) {
    close(listenFd_);
    listenFd_ = -1;
    return false;
  }
  port_ = ntohs(sa.sin_port);
  acceptThread_ = std::thread([this] {
    while (!stopping_.load()) {
      pollfd p{listenFd_, POLLIN, 0};
      // The timeout lets the thread see the stopping flag when nobody connects.
      if (poll(&p, 1, 20) <= 0) continue;
      const int fd = accept4(listenFd_, nullptr, nullptr, SOCK_CLOEXEC);
      if (fd < 0) continue;
      const int one = 1;
      setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
      ++connections_;
      std::lock_guard<std::mutex> guard(lock_);
      fds_.push_back(fd);
      threads_.emplace_back([this, fd] { Serve(fd); });
    }
  });
  return true;
}

void ByteEnd::Serve(int fd) {
  std::vector<char> buffer(256 * 1024);
  if (mode_ == Mode::kSource) {
    std::uint64_t left = sourceBytes_;
    while (left > 0 && !stopping_.load()) {
      // With 600 KiB to send and full sends, the pieces are 262144, 262144 and 90112 bytes, all of
      // them zeros.
      const size_t piece = static_cast<size_t>(std::min<std::uint64_t>(left, buffer.size()));
      const ssize_t n = send(fd, buffer.data(), piece, MSG_NOSIGNAL);
      if (n <= 0) break;
      left -= static_cast<std::uint64_t>(n);
    }
  } else {
    while (!stopping_.load()) {
      const ssize_t n = recv(fd, buffer.data(), buffer.size(), 0);
      if (n <= 0) break;
      received_ += static_cast<std::uint64_t>(n);
      if (mode_ == Mode::kEcho) {
        ssize_t at = 0;
        while (at < n) {
          const ssize_t s = send(fd, buffer.data() + at, static_cast<size_t>(n - at), MSG_NOSIGNAL);
          if (s <= 0) break;
          at += s;
        }
      }
    }
  }
  // Unlisting and closing under one lock keeps Stop from shutting down a descriptor number that
  // was closed and has since been reused.
  std::lock_guard<std::mutex> guard(lock_);
  fds_.remove(fd);
  close(fd);
}

void ByteEnd::Stop() {
  stopping_ = true;
  if (acceptThread_.joinable()) acceptThread_.join();
  std::list<std::thread> threads;
  {
    std::lock_guard<std::mutex> guard(lock_);
    // Wakes threads blocked in recv or send; the descriptors are closed by their own Serve.
    for (int fd : fds_) shutdown(fd, SHUT_RDWR);
    threads.swap(threads_);
  }
  // Joined without the lock, because Serve takes it on its way out.
  for (std::thread& t : threads) t.join();
  if (listenFd_ >= 0) close(listenFd_);
  listenFd_ = -1;
}

}  // namespace zu::testkit
