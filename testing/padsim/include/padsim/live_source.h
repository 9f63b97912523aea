// What a pad plays as its live source when the service tells it to: a video file of its own (looped or
// once; a file the pad received, found by its name) or a network stream it pulls. The client's camera is the third
// source; it arrives through the play channel instead (media_in.h).
#pragma once

#include <cstdint>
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
  // A stream's first picture, or a file's pictures as they play (the newest drawn on the screen).
  bool picture = false;
  int pictureWidth = 0;
  int pictureHeight = 0;
  int64_t pictures = 0;  // a file's pictures shown so far, over all rounds of a loop
  bool ended = false;    // a file played once came to its end (its last picture stays)
  std::string error;     // why the pull or the file gave no (more) pictures; empty while it runs
};

// The network protocols a pad pulls a stream over; anything else (local files, pipes) is refused.
bool IsPullableAddress(const std::string& address);

}  // namespace zu::padsim
