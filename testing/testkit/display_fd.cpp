/*
 * Collects bytes from a descriptor until a line end arrives, the deadline passes or the pipe
 * closes, and turns the line into a display name.
 */
#include "display_fd.h"

#include <poll.h>
#include <unistd.h>

#include <chrono>

#include "wait_until.h"

namespace zu::testkit {

std::string ReadDisplayName(int fd, double seconds) {
  std::string number;
  const auto deadline =
      std::chrono::steady_clock::now() +
      std::chrono::duration_cast<std::chrono::steady_clock::duration>(std::chrono::duration<double>(Deadline(seconds)));
  while (number.find('\n') == std::string::npos) {
    // Worked out anew each turn, so input arriving in bits can't stretch the deadline.
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now()).count();
    pollfd p{fd, POLLIN, 0};
    if (left <= 0 || poll(&p, 1, static_cast<int>(left)) <= 0) break;
    char buf[32];
    const ssize_t n = read(fd, buf, sizeof buf);
    if (n <= 0) break;
    number.append(buf, static_cast<std::size_t>(n));
  }
  const size_t end = number.find('\n');
  // "12" and a line end give ":12"; digits without the line end could be a cut-off number and give
  // an empty string.
  return end == std::string::npos ? std::string() : ":" + number.substr(0, end);
}

}  // namespace zu::testkit
