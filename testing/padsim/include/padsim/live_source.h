// What a pad plays as its live source when the service tells it to: a video file of its own (looped or
// once) or a network stream it pulls. The client's camera is the third source; it arrives through the
// play channel instead (media_in.h).
#pragma once

#include <string>

namespace zu::padsim {

struct LiveSource {
  enum class Kind { None, File, Stream };
  Kind kind = Kind::None;
  std::string path;  // the file's path on the pad, or the stream's address
  bool loop = false;
};

struct LiveSourceInfo {
  LiveSource source;
  // A pulled stream: connected and read, and whether its first picture came (drawn on the screen).
  bool connected = false;
  bool picture = false;
  int pictureWidth = 0;
  int pictureHeight = 0;
  std::string error;  // why the pull gave no picture; empty while it runs or when it gave one
};

// The network protocols a pad pulls a stream over; anything else (local files, pipes) is refused.
bool IsPullableAddress(const std::string& address);

}  // namespace zu::padsim
