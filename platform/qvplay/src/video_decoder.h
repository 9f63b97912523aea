// H.264 / H.265 access units to pictures with libavcodec (low delay, no frame threads), and pictures
// to 32-bit B, G, R, A pixels with libyuv.
#pragma once

#include <cstdint>
#include <span>

struct AVCodecContext;
struct AVFrame;
struct AVPacket;

namespace qvplay {

class VideoDecoder {
 public:
  VideoDecoder();
  ~VideoDecoder();
  VideoDecoder(const VideoDecoder&) = delete;
  VideoDecoder& operator=(const VideoDecoder&) = delete;

  // `data` must be followed by 64 readable zero bytes. Returns false when the decoder rejects it.
  // *picture is the decoded picture (valid until the next call) or null when none came out yet.
  bool Decode(int codec, bool keyFrame, std::span<const uint8_t> data, const AVFrame** picture);
  void Reset();

 private:
  bool Open(int codec);

  AVCodecContext* context_ = nullptr;
  AVFrame* frame_ = nullptr;
  AVPacket* packet_ = nullptr;
  int codec_ = 0;
};

// Converts into dst (width × height × 4 bytes, rows without padding); false for a pixel format the
// SDK does not take.
bool ConvertToBgra(const AVFrame& picture, uint8_t* dst);

}  // namespace qvplay
