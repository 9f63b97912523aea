// Camera pictures and microphone sound through our pipeline and encoders, beside the same steps
// done by libyuv, x264 and libavcodec directly, on the same frames in the same run; then the CPU of
// one camera and one microphone stream to the pads of a group.
#include <libyuv.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <vector>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavutil/channel_layout.h>
#include <libavutil/log.h>
#include <x264.h>
}

#include "Module/LiveStream/aac_encoder.h"
#include "Module/LiveStream/bench_group_streams.h"
#include "Module/LiveStream/camera_encoder.h"
#include "Module/LiveStream/test_decoders.h"
#include "capture/synthetic.h"
#include "paired_rounds.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr int kFrames = 30;
constexpr int kRounds = 9;

double Ms(Clock::time_point a, Clock::time_point b) { return std::chrono::duration<double, std::milli>(b - a).count(); }

double Percentile(std::vector<double> v, double p) {
  std::sort(v.begin(), v.end());
  return v.empty() ? 0 : v[std::min(v.size() - 1, static_cast<std::size_t>(p * static_cast<double>(v.size())))];
}

std::vector<zu::capture::CameraFrame> Frames(int w, int h) {
  std::vector<zu::capture::CameraFrame> frames(kFrames);
  for (int i = 0; i < kFrames; ++i) {
    frames[i].width = w;
    frames[i].height = h;
    zu::capture::synthetic::DrawPattern(frames[i], static_cast<std::uint32_t>(i));
  }
  return frames;
}

// The same steps with libyuv and x264: RGB24 to I420, up-scaling where needed (libyuv has no bicubic
// filter: its box filter, the highest it has), the centred
// crop, the quarter turn, and x264 with the same preset, tune, profile and threads.
class Baseline {
 public:
  Baseline(int tw, int th) : tw_(tw), th_(th) {
    x264_param_default_preset(&param_, "fast", "zerolatency");
    param_.i_width = tw;
    param_.i_height = th;
    param_.i_csp = X264_CSP_I420;
    param_.i_log_level = X264_LOG_NONE;
    x264_param_apply_profile(&param_, "high444");
    x264_picture_alloc(&in_, X264_CSP_I420, tw, th);
    enc_ = x264_encoder_open(&param_);
  }
  ~Baseline() {
    x264_encoder_close(enc_);
    x264_picture_clean(&in_);
  }
  std::size_t Encode(const zu::capture::CameraFrame& f) {
    const int w = f.width, h = f.height;
    live::I420Picture src = live::I420Picture::Make(w, h);
    // Negative height: the rows come bottom row first.
    libyuv::RGB24ToI420(f.bgr.data(), w * 3, src.Y(), w, src.U(), w / 2, src.V(), w / 2, w, -h);
    const int fw = th_, fh = tw_;  // fitted with width and height exchanged
    const live::I420Picture* from = &src;
    live::I420Picture scaled;
    if (!(w >= fw && h >= fh)) {
      int k = 2;
      while (!(k * w > fw && k * h >= fh)) ++k;
      scaled = live::I420Picture::Make(k * w, k * h);
      libyuv::I420Scale(src.Y(), w, src.U(), w / 2, src.V(), w / 2, w, h, scaled.Y(), k * w, scaled.U(), k * w / 2,
                        scaled.V(), k * w / 2, k * w, k * h, libyuv::kFilterBox);
      from = &scaled;
    }
    const int W = from->width, H = from->height, x0 = (W - fw) / 2 & ~1, y0 = (H - fh) / 2 & ~1;
    libyuv::I420Rotate(from->Y() + y0 * W + x0, W, from->U() + (y0 / 2) * (W / 2) + x0 / 2, W / 2,
                       from->V() + (y0 / 2) * (W / 2) + x0 / 2, W / 2, in_.img.plane[0], in_.img.i_stride[0],
                       in_.img.plane[1], in_.img.i_stride[1], in_.img.plane[2], in_.img.i_stride[2], fw, fh,
                       libyuv::kRotate90);
    in_.i_pts = pts_++;
    x264_nal_t* nals;
    int count;
    x264_picture_t out;
    const int total = x264_encoder_encode(enc_, &nals, &count, &in_, &out);
    if (total > 0) sent_.assign(nals[0].p_payload, nals[0].p_payload + total);
    return sent_.size();
  }

 private:
  int tw_, th_;
  x264_param_t param_{};
  x264_picture_t in_{};
  x264_t* enc_ = nullptr;
  std::int64_t pts_ = 0;
  std::vector<std::uint8_t> sent_;
};

void Camera(const char* label, int w, int h) {
  const auto frames = Frames(w, h);
  const live::CameraTarget target{199, 720, 1280};
  std::vector<double> perFrame, latency;
  auto ours = [&] {
    live::CameraEncoder encoder;
    std::vector<std::uint8_t> channel;  // what goes into the channel to the pad
    const auto start = Clock::now();
    for (const auto& f : frames)
      encoder.Encode(f.bgr.data(), f.width, f.height, target,
                     [&](int, const std::uint8_t* data, int length) { channel.assign(data, data + length); });
    return Ms(start, Clock::now()) / kFrames;
  };
  auto base = [&] {
    Baseline b(target.width, target.height);
    const auto start = Clock::now();
    for (const auto& f : frames) b.Encode(f);
    return Ms(start, Clock::now()) / kFrames;
  };
  // Per-frame times of ours alone, for p50 and p99, and from the captured picture to the one the pad
  // decodes (the channel itself is left out: a copy of each packet stands in for it).
  {
    live::CameraEncoder encoder;
    live::testing::H264Decoder decoder;
    for (int r = 0; r < 3; ++r)
      for (const auto& f : frames) {
        const auto t0 = Clock::now();
        encoder.Encode(f.bgr.data(), f.width, f.height, target, [](int, const std::uint8_t*, int) {});
        perFrame.push_back(Ms(t0, Clock::now()));
      }
    live::CameraEncoder second;
    for (const auto& f : frames) {
      const auto t0 = Clock::now();
      second.Encode(f.bgr.data(), f.width, f.height, target, [&](int type, const std::uint8_t* data, int length) {
        live::I420Picture p;
        if (type >= 2) decoder.Decode(data, length, p);
      });
      latency.push_back(Ms(t0, Clock::now()));
    }
  }
  const auto result = zu::bench::PairedRounds(kRounds, ours, base);
  std::printf("%s: ours %.2f ms/frame (p50 %.2f, p99 %.2f), baseline %.2f ms/frame\n", label, result.Ours(),
              Percentile(perFrame, 0.5), Percentile(perFrame, 0.99), result.Base());
  std::printf("%s: capture to decoded picture p50 %.2f ms, p99 %.2f ms (pipeline, encode, decode)\n", label,
              Percentile(latency, 0.5), Percentile(latency, 0.99));
  result.PrintRatio(label, "goal at most 1.2");
}

void Sound() {
  std::vector<std::uint8_t> pcm(5120 * 50);
  for (std::size_t i = 0; i < pcm.size() / 2; ++i) {
    const auto v = static_cast<std::int16_t>(12000 * std::sin(static_cast<double>(i / 2) * 0.345));
    std::memcpy(&pcm[i * 2], &v, 2);
  }
  auto ours = [&] {
    live::AacEncoder e;
    e.Open(8000, 2, 48000);
    const auto start = Clock::now();
    for (std::size_t at = 0; at < pcm.size(); at += 5120)
      e.Encode(pcm.data() + at, 5120, [](const std::uint8_t*, int) {});
    return Ms(start, Clock::now());
  };
  auto base = [&] {
    const AVCodec* codec = avcodec_find_encoder(AV_CODEC_ID_AAC);
    AVCodecContext* ctx = avcodec_alloc_context3(codec);
    ctx->sample_rate = 8000;
    ctx->sample_fmt = AV_SAMPLE_FMT_FLTP;
    av_channel_layout_default(&ctx->ch_layout, 2);
    ctx->bit_rate = 96000;
    avcodec_open2(ctx, codec, nullptr);
    AVFrame* f = av_frame_alloc();
    f->format = AV_SAMPLE_FMT_FLTP;
    f->nb_samples = ctx->frame_size;
    av_channel_layout_copy(&f->ch_layout, &ctx->ch_layout);
    av_frame_get_buffer(f, 0);
    AVPacket* p = av_packet_alloc();
    const std::size_t frameBytes = static_cast<std::size_t>(ctx->frame_size) * 4;
    const auto start = Clock::now();
    for (std::size_t at = 0; at + frameBytes <= pcm.size(); at += frameBytes) {
      av_frame_make_writable(f);
      for (int c = 0; c < 2; ++c) {
        auto* out = reinterpret_cast<float*>(f->data[c]);
        for (int i = 0; i < ctx->frame_size; ++i) {
          std::int16_t s;
          std::memcpy(&s, &pcm[at + (static_cast<std::size_t>(i) * 2 + c) * 2], 2);
          out[i] = s / 32768.0f;
        }
      }
      avcodec_send_frame(ctx, f);
      while (avcodec_receive_packet(ctx, p) >= 0) av_packet_unref(p);
    }
    const double ms = Ms(start, Clock::now());
    av_packet_free(&p);
    av_frame_free(&f);
    avcodec_free_context(&ctx);
    return ms;
  };
  const auto result = zu::bench::PairedRounds(kRounds, ours, base);
  std::printf("AAC 8 s of 8 kHz stereo: ours %.2f ms, bare libavcodec %.2f ms\n", result.Ours(), result.Base());
  result.PrintRatio("AAC", "goal at most 1.2");
}

}  // namespace

int main() {
  av_log_set_level(AV_LOG_ERROR);
  Camera("720p camera, 720x1280 request of type 199", 1280, 720);
  Camera("640x480 camera, 720x1280 request of type 199", 640, 480);
  Sound();
  return bench_capture::GroupStreams() ? 0 : 1;
}
