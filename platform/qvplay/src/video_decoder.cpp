#include "video_decoder.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavutil/frame.h>
}
#include <libyuv.h>

#include "log.h"

namespace qvplay {

namespace {
void KeepBuffer(void*, uint8_t*) {}  // the session's frame buffer stays the session's
}  // namespace

VideoDecoder::VideoDecoder() : frame_(av_frame_alloc()), packet_(av_packet_alloc()) {}

VideoDecoder::~VideoDecoder() {
  Reset();
  av_frame_free(&frame_);
  av_packet_free(&packet_);
}

void VideoDecoder::Reset() {
  avcodec_free_context(&context_);
  codec_ = 0;
}

bool VideoDecoder::Open(int codec) {
  Reset();
  const AVCodec* decoder = avcodec_find_decoder(codec == 10 ? AV_CODEC_ID_HEVC : AV_CODEC_ID_H264);
  if (!decoder) {
    Log("no decoder for codec %d", codec);
    return false;
  }
  context_ = avcodec_alloc_context3(decoder);
  if (!context_) return false;
  context_->flags |= AV_CODEC_FLAG_LOW_DELAY;
  // A damaged stream is an error, not a picture with grey blocks.
  context_->err_recognition |= AV_EF_EXPLODE;
  context_->thread_type = FF_THREAD_SLICE;
  context_->thread_count = 1;
  if (avcodec_open2(context_, decoder, nullptr) < 0) {
    avcodec_free_context(&context_);
    return false;
  }
  codec_ = codec;
  return true;
}

bool VideoDecoder::Decode(int codec, bool keyFrame, std::span<const uint8_t> data, const AVFrame** picture) {
  *picture = nullptr;
  if (codec != 2 && codec != 10) return false;
  if (codec != codec_ && !Open(codec)) return false;
  // The packet points at the session's buffer: no copy before the decoder.
  av_packet_unref(packet_);
  packet_->buf = av_buffer_create(const_cast<uint8_t*>(data.data()), static_cast<int>(data.size()), KeepBuffer, nullptr,
                                  AV_BUFFER_FLAG_READONLY);
  if (!packet_->buf) return false;
  packet_->data = packet_->buf->data;
  packet_->size = static_cast<int>(data.size());
  const int sent = avcodec_send_packet(context_, packet_);
  av_packet_unref(packet_);
  if (sent < 0) return false;
  bool got = false;
  for (;;) {
    av_frame_unref(frame_);
    const int r = avcodec_receive_frame(context_, frame_);
    if (r == AVERROR(EAGAIN) || r == AVERROR_EOF) break;
    if (r < 0) return false;
    got = true;
    // Low delay: one picture per access unit; keep the last should more come out.
    break;
  }
  // Without reordering a key frame gives its picture at once; one that gives none did not decode.
  if (!got) return !keyFrame;
  *picture = frame_;
  return true;
}

bool ConvertToBgra(const AVFrame& p, uint8_t* dst) {
  if (p.format != AV_PIX_FMT_YUV420P && p.format != AV_PIX_FMT_YUVJ420P) return false;
  // libyuv's "ARGB" is B, G, R, A in memory.
  return libyuv::I420ToARGB(p.data[0], p.linesize[0], p.data[1], p.linesize[1], p.data[2], p.linesize[2], dst,
                            p.width * 4, p.width, p.height) == 0;
}

}  // namespace qvplay
