// One session's screen and encoder; used by one encode job at a time.
#pragma once

#include <atomic>
#include <memory>

#include "encoder.h"
#include "screen.h"

namespace zu::padsim {

class VideoPipe {
 public:
  // Draws `state` and encodes it with `wanted`, remaking the screen and encoder when the size or
  // settings changed (an H.265 level falls back to H.264 where no H.265 encoder exists). `used` tells
  // what the access unit is.
  bool Produce(const EncoderSettings& wanted, const ScreenState& state, bool forceKeyFrame, AccessUnit& out,
               EncoderSettings& used);

  std::atomic<bool> busy{false};

 private:
  std::unique_ptr<Screen> screen_;
  std::unique_ptr<VideoEncoder> encoder_;
  EncoderSettings wanted_{};
};

}  // namespace zu::padsim
