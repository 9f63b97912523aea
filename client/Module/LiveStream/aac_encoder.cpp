#include "Module/LiveStream/aac_encoder.h"

#include <cstring>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavutil/channel_layout.h>
}

namespace live {

struct AacEncoder::Codec {
  AVCodecContext* ctx = nullptr;
  AVFrame* frame = nullptr;
  AVPacket* packet = nullptr;
  int sampleRate = 0;
  int channels = 0;
  std::int64_t pts = 0;
  ~Codec() {
    av_packet_free(&packet);
    av_frame_free(&frame);
    avcodec_free_context(&ctx);
  }
};

AacEncoder::AacEncoder() = default;
AacEncoder::~AacEncoder() { Close(); }

bool AacEncoder::IsOpen() const { return c_ != nullptr; }
int AacEncoder::FrameSamples() const { return c_ ? c_->ctx->frame_size : 0; }

bool AacEncoder::Open(int sampleRate, int channels, int bitRatePerChannel) {
  Close();
  const AVCodec* codec = avcodec_find_encoder(AV_CODEC_ID_AAC);
  if (!codec || sampleRate <= 0 || channels <= 0) return false;
  auto c = std::make_unique<Codec>();
  c->ctx = avcodec_alloc_context3(codec);
  if (!c->ctx) return false;
  c->ctx->sample_rate = sampleRate;
  c->ctx->sample_fmt = AV_SAMPLE_FMT_FLTP;
  av_channel_layout_default(&c->ctx->ch_layout, channels);
  c->ctx->bit_rate = static_cast<std::int64_t>(bitRatePerChannel) * channels;
  c->ctx->profile = FF_PROFILE_AAC_LOW;
  if (avcodec_open2(c->ctx, codec, nullptr) < 0) return false;
  c->frame = av_frame_alloc();
  c->packet = av_packet_alloc();
  if (!c->frame || !c->packet) return false;
  c->frame->format = AV_SAMPLE_FMT_FLTP;
  c->frame->nb_samples = c->ctx->frame_size;
  c->frame->sample_rate = sampleRate;
  if (av_channel_layout_copy(&c->frame->ch_layout, &c->ctx->ch_layout) < 0 || av_frame_get_buffer(c->frame, 0) < 0)
    return false;
  c->sampleRate = sampleRate;
  c->channels = channels;
  c_ = std::move(c);
  pending_.clear();
  return true;
}

void AacEncoder::Close() {
  c_.reset();
  pending_.clear();
}

void AacEncoder::WriteAdtsHeader(std::uint8_t* out, int sampleRate, int channels, int payloadBytes) {
  static constexpr int kRates[] = {96000, 88200, 64000, 48000, 44100, 32000, 24000, 22050, 16000, 12000, 11025, 8000};
  int index = 11;
  for (int i = 0; i < 12; ++i)
    if (kRates[i] == sampleRate) index = i;
  const int length = payloadBytes + 7;
  const int profile = 1;  // low complexity, minus one
  out[0] = 0xFF;
  out[1] = 0xF1;  // MPEG-4, layer 0, no CRC
  out[2] = static_cast<std::uint8_t>((profile << 6) | (index << 2) | ((channels >> 2) & 1));
  out[3] = static_cast<std::uint8_t>(((channels & 3) << 6) | ((length >> 11) & 3));
  out[4] = static_cast<std::uint8_t>((length >> 3) & 0xFF);
  out[5] = static_cast<std::uint8_t>(((length & 7) << 5) | 0x1F);
  out[6] = 0xFC;
}

int AacEncoder::Drain(const AudioSink& sink) {
  int frames = 0;
  while (avcodec_receive_packet(c_->ctx, c_->packet) >= 0) {
    std::vector<std::uint8_t> adts(static_cast<std::size_t>(c_->packet->size) + 7);
    WriteAdtsHeader(adts.data(), c_->sampleRate, c_->channels, c_->packet->size);
    std::memcpy(adts.data() + 7, c_->packet->data, static_cast<std::size_t>(c_->packet->size));
    av_packet_unref(c_->packet);
    if (sink) sink(adts.data(), static_cast<int>(adts.size()));
    ++frames;
  }
  return frames;
}

int AacEncoder::Encode(const std::uint8_t* pcm, std::size_t bytes, const AudioSink& sink) {
  if (!c_ || !pcm) return 0;
  pending_.insert(pending_.end(), pcm, pcm + bytes);
  const int n = c_->ctx->frame_size;
  const std::size_t frameBytes = static_cast<std::size_t>(n) * c_->channels * 2;
  int frames = 0;
  std::size_t used = 0;
  // Every sample is encoded: what does not fill a frame is carried into the next call.
  while (pending_.size() - used >= frameBytes) {
    if (av_frame_make_writable(c_->frame) < 0) break;
    const std::uint8_t* in = pending_.data() + used;
    for (int ch = 0; ch < c_->channels; ++ch) {
      auto* out = reinterpret_cast<float*>(c_->frame->data[ch]);
      for (int i = 0; i < n; ++i) {
        std::int16_t s;
        std::memcpy(&s, in + (static_cast<std::size_t>(i) * c_->channels + ch) * 2, 2);
        out[i] = static_cast<float>(s) / 32768.0f;
      }
    }
    c_->frame->pts = c_->pts;
    c_->pts += n;
    used += frameBytes;
    if (avcodec_send_frame(c_->ctx, c_->frame) < 0) break;
    frames += Drain(sink);
  }
  pending_.erase(pending_.begin(), pending_.begin() + static_cast<std::ptrdiff_t>(used));
  return frames;
}

}  // namespace live
