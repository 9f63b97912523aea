/*
 * Decodes H.264 packets into the newest I420 picture and an ARGB copy for drawing, and checks ADTS
 * audio headers. The constructor sets up the codec, and a failure there shows later as Feed
 * returning false. Feed copies one packet in, takes at most one frame out and replaces both
 * pictures together. ReadAdtsFrame stands apart and keeps no state.
 */
#include "camera_decoder.h"

#include <libyuv.h>

#include <cstring>

extern "C" {
#include <libavcodec/avcodec.h>
}

namespace zu::padsim {

struct CameraDecoder::Codec {
  AVCodecContext* ctx = nullptr;
  AVFrame* frame = nullptr;
  AVPacket* packet = nullptr;
  // The free calls accept null pointers, so a codec that was only partly set up is released too.
  ~Codec() {
    av_packet_free(&packet);
    av_frame_free(&frame);
    avcodec_free_context(&ctx);
  }
};

CameraDecoder::CameraDecoder() : c_(std::make_unique<Codec>()) {
  const AVCodec* codec = avcodec_find_decoder(AV_CODEC_ID_H264);
  c_->ctx = codec ? avcodec_alloc_context3(codec) : nullptr;
  if (c_->ctx) {
    // Frame threading or reordering would hold pictures back, while Feed asks for one frame right
    // after its packet.
    c_->ctx->flags |= AV_CODEC_FLAG_LOW_DELAY;
    c_->ctx->thread_count = 1;
    if (avcodec_open2(c_->ctx, codec, nullptr) < 0) avcodec_free_context(&c_->ctx);
  }
  c_->frame = av_frame_alloc();
  c_->packet = av_packet_alloc();
}

CameraDecoder::~CameraDecoder() = default;

bool CameraDecoder::Feed(int type, const uint8_t* data, size_t size) {
  if (!c_->ctx || !c_->frame || !c_->packet || !data || size == 0 || size > (64u << 20) || type < 0 || type > 3)
    return false;
  // av_new_packet adds the zeroed padding that the decoder may read past the end of the data.
  if (av_new_packet(c_->packet, static_cast<int>(size)) < 0) return false;
  std::memcpy(c_->packet->data, data, size);
  const int sent = avcodec_send_packet(c_->ctx, c_->packet);
  av_packet_unref(c_->packet);
  // False need not mean bad data: a packet with just parameter sets gives no picture either.
  if (sent < 0 || avcodec_receive_frame(c_->ctx, c_->frame) < 0) return false;
  const AVFrame* f = c_->frame;
  const bool planar420 = f->format == AV_PIX_FMT_YUV420P || f->format == AV_PIX_FMT_YUVJ420P;
  if (!planar420 || f->width <= 0 || f->height <= 0) {
    av_frame_unref(c_->frame);
    return false;
  }
  const int w = f->width, h = f->height, cw = w / 2, ch = h / 2;
  picture_.width = w;
  picture_.height = h;
  ++picture_.number;
  picture_.i420.resize(static_cast<size_t>(w) * h + static_cast<size_t>(cw) * ch * 2);
  uint8_t* y = picture_.i420.data();
  uint8_t* u = y + static_cast<size_t>(w) * h;
  uint8_t* v = u + static_cast<size_t>(cw) * ch;
  libyuv::I420Copy(f->data[0], f->linesize[0], f->data[1], f->linesize[1], f->data[2], f->linesize[2], y, w, u, cw, v,
                   cw, w, h);
  // A fresh object for this picture, so a holder of the previous thumb keeps it unchanged.
  auto thumb = std::make_shared<CameraThumb>();
  thumb->width = w;
  thumb->height = h;
  thumb->number = picture_.number;
  thumb->argb.resize(static_cast<size_t>(w) * h * 4);
  libyuv::I420ToARGB(y, w, u, cw, v, cw, thumb->argb.data(), w * 4, w, h);
  thumb_ = std::move(thumb);
  av_frame_unref(c_->frame);
  return true;
}

bool ReadAdtsFrame(const uint8_t* d, size_t size, int& sampleRate, int& channels) {
  static constexpr int kRates[] = {96000, 88200, 64000, 48000, 44100, 32000, 24000,
                                   22050, 16000, 12000, 11025, 8000,  7350};
  if (!d || size < 7 || d[0] != 0xFF || (d[1] & 0xF0) != 0xF0) return false;
  const int headerSize = (d[1] & 1) ? 7 : 9;  // without or with CRC
  const int rateIndex = (d[2] >> 2) & 15;
  const int ch = ((d[2] & 1) << 2) | (d[3] >> 6);
  // The 13-bit length includes the header and is spread over three bytes. Bytes 2 to 5 of 50 80 20
  // 1F (hex) give rate index 4 (44100), 2 channels and length 256.
  const size_t length = (static_cast<size_t>(d[3] & 3) << 11) | (static_cast<size_t>(d[4]) << 3) | (d[5] >> 5);
  // The length must match size exactly, so a call takes one frame and no trailing bytes. On
  // refusal the outputs stay untouched.
  if (rateIndex >= static_cast<int>(std::size(kRates)) || ch == 0 || length != size ||
      length <= static_cast<size_t>(headerSize))
    return false;
  sampleRate = kRates[rateIndex];
  channels = ch;
  return true;
}

}  // namespace zu::padsim
