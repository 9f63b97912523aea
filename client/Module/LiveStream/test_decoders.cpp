/*
 * Turns encoded H.264 and AAC back into pictures and samples with libavcodec, and finds the
 * strongest tone in such samples. Each decoder keeps one context, frame and packet for its whole
 * life and reuses them in every Decode call. The context carries state from packet to packet, so a
 * stream goes to one decoder object, in order. Pictures are handed out per call, while sound
 * gathers in the object until it is read.
 */
#include "Module/LiveStream/test_decoders.h"

#include <cmath>
#include <cstring>
#include <numbers>

extern "C" {
#include <libavcodec/avcodec.h>
}

namespace live::testing {

// Frees all three in one place; the free functions accept null pointers, so a partly filled Codec
// can go too. The type is complete only in this file, which is why the owner's destructor is
// defined here as well.
struct H264Decoder::Codec {
  AVCodecContext* ctx = nullptr;
  AVFrame* frame = nullptr;
  AVPacket* packet = nullptr;
  ~Codec() {
    av_packet_free(&packet);
    av_frame_free(&frame);
    avcodec_free_context(&ctx);
  }
};

H264Decoder::H264Decoder() : c_(std::make_unique<Codec>()) {
  const AVCodec* codec = avcodec_find_decoder(AV_CODEC_ID_H264);
  c_->ctx = avcodec_alloc_context3(codec);
  // Asks the decoder not to hold pictures back, so that a packet can give its picture in the same
  // call.
  c_->ctx->flags |= AV_CODEC_FLAG_LOW_DELAY;
  avcodec_open2(c_->ctx, codec, nullptr);
  c_->frame = av_frame_alloc();
  c_->packet = av_packet_alloc();
}
H264Decoder::~H264Decoder() = default;

bool H264Decoder::Decode(const std::uint8_t* data, int length, I420Picture& picture) {
  // The packet gets memory of its own because the decoder may read past the end of the data, and
  // av_new_packet adds the padding for that.
  if (av_new_packet(c_->packet, length) < 0) return false;
  std::memcpy(c_->packet->data, data, static_cast<std::size_t>(length));
  const int sent = avcodec_send_packet(c_->ctx, c_->packet);
  av_packet_unref(c_->packet);
  // False also means that the decoder took the packet but needs more input; the caller's picture
  // is then left as it was.
  if (sent < 0 || avcodec_receive_frame(c_->ctx, c_->frame) < 0) return false;
  const AVFrame* f = c_->frame;
  picture = I420Picture::Make(f->width, f->height);
  const int widths[3] = {f->width, f->width / 2, f->width / 2};
  const int heights[3] = {f->height, f->height / 2, f->height / 2};
  std::uint8_t* planes[3] = {picture.Y(), picture.U(), picture.V()};
  // Copied row by row, as the decoder's rows may be padded while the target's are packed: at width
  // 320 and a line size of 384, row 2 is read from byte 768 and written to byte 640.
  for (int p = 0; p < 3; ++p)
    for (int r = 0; r < heights[p]; ++r)
      std::memcpy(planes[p] + static_cast<std::size_t>(r) * widths[p], f->data[p] + r * f->linesize[p],
                  static_cast<std::size_t>(widths[p]));
  av_frame_unref(c_->frame);
  return true;
}

struct AacDecoder::Codec {
  AVCodecContext* ctx = nullptr;
  AVFrame* frame = nullptr;
  AVPacket* packet = nullptr;
  ~Codec() {
    av_packet_free(&packet);
    av_frame_free(&frame);
    avcodec_free_context(&ctx);
  }
};

AacDecoder::AacDecoder() : c_(std::make_unique<Codec>()) {
  const AVCodec* codec = avcodec_find_decoder(AV_CODEC_ID_AAC);
  c_->ctx = avcodec_alloc_context3(codec);
  avcodec_open2(c_->ctx, codec, nullptr);
  c_->frame = av_frame_alloc();
  c_->packet = av_packet_alloc();
}
AacDecoder::~AacDecoder() = default;

bool AacDecoder::Decode(const std::uint8_t* adts, int length) {
  if (av_new_packet(c_->packet, length) < 0) return false;
  std::memcpy(c_->packet->data, adts, static_cast<std::size_t>(length));
  const int sent = avcodec_send_packet(c_->ctx, c_->packet);
  av_packet_unref(c_->packet);
  if (sent < 0) return false;
  // A packet may give no frame or several, so this drains the decoder until it has none left. True
  // therefore says that the packet was accepted, not that samples were added.
  while (avcodec_receive_frame(c_->ctx, c_->frame) >= 0) {
    rate_ = c_->frame->sample_rate;
    channels_ = c_->frame->ch_layout.nb_channels;
    const auto* left = reinterpret_cast<const float*>(c_->frame->data[0]);
    left_.insert(left_.end(), left, left + c_->frame->nb_samples);
    av_frame_unref(c_->frame);
  }
  return true;
}

double DominantFrequency(const std::vector<float>& samples, int sampleRate, double lowHz, double highHz) {
  // Starting below zero lets the first frequency win even with power 0, so empty samples give
  // lowHz; an empty range gives 0.
  double best = 0, bestPower = -1;
  for (double hz = lowHz; hz <= highHz; hz += 0.5) {
    double re = 0, im = 0;
    const double step = 2 * std::numbers::pi * hz / sampleRate;
    // Summing against both cosine and sine makes the power independent of the tone's phase. For
    // 440 Hz at 48000 samples a second the step is about 0.0576 radians.
    for (std::size_t i = 0; i < samples.size(); ++i) {
      re += samples[i] * std::cos(step * static_cast<double>(i));
      im += samples[i] * std::sin(step * static_cast<double>(i));
    }
    if (re * re + im * im > bestPower) {
      bestPower = re * re + im * im;
      best = hz;
    }
  }
  return best;
}

}  // namespace live::testing
