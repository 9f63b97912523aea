// An opened FFmpeg device input whose reads end at a deadline.
#pragma once

#include <cstdint>
#include <string>

extern "C" {
#include <libavformat/avformat.h>
}

#include "capture/frames.h"

namespace zu::capture::av {

class Input {
 public:
  // format: "video4linux2", "alsa", "pulse"; options as "key=value:key=value".
  Input(const char* format, const std::string& device, AVDictionary* options);
  ~Input();
  Input(const Input&) = delete;
  Input& operator=(const Input&) = delete;

  bool ok() const { return ctx_ != nullptr; }
  AVFormatContext* context() const { return ctx_; }
  // The next packet within timeoutMs; kGone once the device fails.
  ReadResult Next(AVPacket* packet, int timeoutMs);

 private:
  static int Interrupt(void* self);
  AVFormatContext* ctx_ = nullptr;
  std::uint64_t deadlineMs_ = 0;
};

void RegisterDevices();

}  // namespace zu::capture::av
