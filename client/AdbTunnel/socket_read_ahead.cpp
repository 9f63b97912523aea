/*
 * Serves small reads from one heap block and calls recv again only when the bytes between begin_
 * and end_ are used up.
 */
#include "AdbTunnel/socket_read_ahead.h"

#include <sys/socket.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace adbtunnel {

// A capacity of 0 becomes 1, because recv with length 0 would return 0 and look like a closed
// peer.
SocketReadAhead::SocketReadAhead(std::size_t capacity)
    : block_(new char[std::max<std::size_t>(capacity, 1)]), capacity_(std::max<std::size_t>(capacity, 1)) {}

ssize_t SocketReadAhead::Recv(int fd, void* out, std::size_t length) {
  if (length == 0) return 0;
  if (!Holding()) {
    ssize_t n = 0;
    do {
      n = recv(fd, block_.get(), capacity_, 0);
    } while (n < 0 && errno == EINTR);
    if (n < 0) return errno == EWOULDBLOCK ? -EAGAIN : -errno;
    if (n == 0) return 0;
    begin_ = 0;
    end_ = static_cast<std::size_t>(n);
  }
  // One call never joins two blocks: with 1 byte left and 7 asked for, it returns 1.
  const std::size_t taken = std::min(length, end_ - begin_);
  std::memcpy(out, block_.get() + begin_, taken);
  begin_ += taken;
  if (begin_ == end_) Clear();
  return static_cast<ssize_t>(taken);
}

}  // namespace adbtunnel
