/*
 * Checks SocketReadAhead over a local socket pair, writing at one end and reading through the
 * block at the other. One test drains a long stream in small pieces; the other closes the writer
 * while bytes are still held.
 */
#include "AdbTunnel/socket_read_ahead.h"

#include <gtest/gtest.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <string>

namespace adbtunnel {
namespace {

// A connected pair; the reading end does not block.
struct Pair {
  int reader = -1, writer = -1;
  Pair() {
    int fds[2];
    if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK, 0, fds) == 0) {
      reader = fds[0];
      writer = fds[1];
    }
  }
  ~Pair() {
    if (reader >= 0) close(reader);
    CloseWriter();
  }
  void CloseWriter() {
    // The -1 lets the destructor call this again without closing the descriptor twice.
    if (writer >= 0) close(writer);
    writer = -1;
  }
  bool Write(const std::string& bytes) const {
    return send(writer, bytes.data(), bytes.size(), MSG_NOSIGNAL) == static_cast<ssize_t>(bytes.size());
  }
};

TEST(SocketReadAhead, SmallPiecesGiveTheStreamInOrderAcrossBlocks) {
  Pair pair;
  ASSERT_GE(pair.reader, 0);
  std::string sent;
  for (int i = 0; i < 1000; ++i) sent.push_back(static_cast<char>('a' + i % 23));
  ASSERT_TRUE(pair.Write(sent));
  // A 64-byte block read in pieces of 7 gives nine full pieces and one of a single byte, so the
  // loop must accept short reads at the block edges.
  SocketReadAhead ahead(64);
  std::string got;
  char piece[7];
  for (ssize_t n; (n = ahead.Recv(pair.reader, piece, sizeof piece)) > 0;) got.append(piece, static_cast<size_t>(n));
  EXPECT_EQ(got, sent);
  EXPECT_FALSE(ahead.Holding());
  EXPECT_EQ(ahead.Recv(pair.reader, piece, sizeof piece), -EAGAIN);
}

TEST(SocketReadAhead, HeldBytesComeBeforeThePeersCloseAndAClearDropsThem) {
  Pair pair;
  ASSERT_GE(pair.reader, 0);
  ASSERT_TRUE(pair.Write("0123456789"));
  SocketReadAhead ahead(4096);
  char piece[4];
  ASSERT_EQ(ahead.Recv(pair.reader, piece, 3), 3);
  EXPECT_EQ(std::string(piece, 3), "012");
  EXPECT_TRUE(ahead.Holding());
  pair.CloseWriter();
  ASSERT_EQ(ahead.Recv(pair.reader, piece, sizeof piece), 4);
  EXPECT_EQ(std::string(piece, 4), "3456");
  // The digits 7 to 9 are still held here; once they are dropped, the next Recv goes to the socket
  // and meets the close.
  ahead.Clear();
  EXPECT_FALSE(ahead.Holding());
  EXPECT_EQ(ahead.Recv(pair.reader, piece, sizeof piece), 0);
}

}  // namespace
}  // namespace adbtunnel
