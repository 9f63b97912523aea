// Xvfb started with -displayfd writes its display number and a line end to that descriptor once it
// listens; the test servers read it from their end of a pipe.
#pragma once

#include <string>

namespace zu::testkit {

// ":N" as the server reported it, or empty when no whole line came within the seconds (stretched by the
// build's factor) or the pipe closed first.
std::string ReadDisplayName(int fd, double seconds);

}  // namespace zu::testkit
