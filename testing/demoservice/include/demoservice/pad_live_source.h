// What the service made a pad play through types 268 and 269: a video file of the pad's own (looped or
// once) or a stream address the pad pulls; None once stopped or never started.
#pragma once

#include <string>

namespace zu::demo {

struct PadLiveSource {
  enum class Kind { None, File, Stream };
  Kind kind = Kind::None;
  std::string path;  // "localPath" or "steamPath" as sent
  bool loop = false;
};

}  // namespace zu::demo
