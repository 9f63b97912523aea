// Reads a socket in large blocks and hands the bytes out in the small pieces its caller asks for, so a
// reader that asks for a few KiB at a time costs one system call per block instead of one per piece.
#pragma once

#include <sys/types.h>

#include <cstddef>
#include <memory>

namespace adbtunnel {

class SocketReadAhead {
 public:
  explicit SocketReadAhead(std::size_t capacity);

  // As recv(2) on `fd`, but answered from the block read last while it lasts: the bytes copied, 0 when the
  // peer closed, or -errno (-EAGAIN when nothing is held and the socket has nothing either).
  ssize_t Recv(int fd, void* out, std::size_t length);
  // Bytes read from the socket that no caller has taken yet.
  bool Holding() const { return begin_ < end_; }
  // Forgets what is held (a new connection starts).
  void Clear() { begin_ = end_ = 0; }

 private:
  std::unique_ptr<char[]> block_;
  std::size_t capacity_;
  std::size_t begin_ = 0;
  std::size_t end_ = 0;
};

}  // namespace adbtunnel
