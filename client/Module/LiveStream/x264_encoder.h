// H.264 through x264 for one picture size, each picture's output at once.
#pragma once

#include <cstdint>
#include <memory>

#include "Module/LiveStream/h264_packets.h"
#include "Module/LiveStream/i420_picture.h"

namespace live {

struct H264Settings {
  const char* profile = "high444";  // applied, its result ignored where optional
  bool profileRequired = false;
  int bitRateKbps = 0;       // 0: the preset's rate control
  int framesPerSecond = 0;   // 0: the preset's frame rate
  int keyFrameInterval = 0;  // 0: the preset's
  int threads = 0;           // 0: x264's choice
};

class X264Encoder {
 public:
  X264Encoder();
  ~X264Encoder();
  X264Encoder(const X264Encoder&) = delete;
  X264Encoder& operator=(const X264Encoder&) = delete;

  // Preset "fast", tune "zerolatency", I420 at width x height. False when x264 refuses.
  bool Open(int width, int height, const H264Settings& settings);
  // Drains what the encoder holds and frees it.
  void Close();
  bool IsOpen() const;
  int Width() const { return width_; }
  int Height() const { return height_; }

  // Encodes one picture of the open size and hands its packets to the sink.
  // The encoder's byte count (0: no output), or -1 on an encode error or a picture of another size.
  int Encode(const I420Picture& picture, const VideoSink& sink);

 private:
  struct Handle;
  std::unique_ptr<Handle> h_;
  int width_ = 0;
  int height_ = 0;
  std::int64_t pts_ = 0;
};

}  // namespace live
