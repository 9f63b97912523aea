#include "Module/LiveStream/x264_encoder.h"

#include <cstring>

extern "C" {
#include <x264.h>
}

namespace live {

struct X264Encoder::Handle {
  x264_param_t param{};
  x264_picture_t input{};
  bool inputAllocated = false;
  x264_t* encoder = nullptr;
};

X264Encoder::X264Encoder() = default;
X264Encoder::~X264Encoder() { Close(); }

bool X264Encoder::IsOpen() const { return h_ && h_->encoder; }

bool X264Encoder::Open(int width, int height, const H264Settings& s) {
  Close();
  if (width <= 0 || height <= 0 || width % 2 || height % 2) return false;
  auto h = std::make_unique<Handle>();
  if (x264_param_default_preset(&h->param, "fast", "zerolatency") < 0) return false;
  h->param.i_width = width;
  h->param.i_height = height;
  h->param.i_csp = X264_CSP_I420;
  h->param.i_log_level = X264_LOG_NONE;
  if (s.threads > 0) h->param.i_threads = s.threads;
  if (s.framesPerSecond > 0) {
    h->param.i_fps_num = static_cast<std::uint32_t>(s.framesPerSecond);
    h->param.i_fps_den = 1;
  }
  if (s.bitRateKbps > 0) {
    h->param.rc.i_rc_method = X264_RC_ABR;
    h->param.rc.i_bitrate = s.bitRateKbps;
  }
  if (s.keyFrameInterval > 0) h->param.i_keyint_max = s.keyFrameInterval;
  if (x264_param_apply_profile(&h->param, s.profile) < 0 && s.profileRequired) return false;
  if (x264_picture_alloc(&h->input, X264_CSP_I420, width, height) < 0) return false;
  h->inputAllocated = true;
  h->encoder = x264_encoder_open(&h->param);
  if (!h->encoder) {
    x264_picture_clean(&h->input);
    return false;
  }
  h_ = std::move(h);
  width_ = width;
  height_ = height;
  pts_ = 0;
  return true;
}

void X264Encoder::Close() {
  if (!h_) return;
  if (h_->encoder) {
    x264_nal_t* nals = nullptr;
    int count = 0;
    x264_picture_t out;
    // What the encoder still holds is dropped: the pad wants only new pictures.
    while (x264_encoder_delayed_frames(h_->encoder) > 0 &&
           x264_encoder_encode(h_->encoder, &nals, &count, nullptr, &out) > 0) {
    }
    x264_encoder_close(h_->encoder);
  }
  if (h_->inputAllocated) x264_picture_clean(&h_->input);
  h_.reset();
  width_ = height_ = 0;
}

int X264Encoder::Encode(const I420Picture& p, const VideoSink& sink) {
  if (!IsOpen() || p.width != width_ || p.height != height_ || p.bytes.size() < I420Size(width_, height_)) return -1;
  x264_image_t& img = h_->input.img;
  const int widths[3] = {width_, width_ / 2, width_ / 2};
  const int heights[3] = {height_, height_ / 2, height_ / 2};
  const std::uint8_t* planes[3] = {p.Y(), p.U(), p.V()};
  for (int i = 0; i < 3; ++i)
    for (int r = 0; r < heights[i]; ++r)
      std::memcpy(img.plane[i] + static_cast<std::size_t>(r) * img.i_stride[i],
                  planes[i] + static_cast<std::size_t>(r) * widths[i], static_cast<std::size_t>(widths[i]));
  h_->input.i_pts = pts_++;
  x264_nal_t* nals = nullptr;
  int count = 0;
  x264_picture_t out;
  const int total = x264_encoder_encode(h_->encoder, &nals, &count, &h_->input, &out);
  if (total < 0) return -1;
  if (total == 0 || count <= 0) return 0;
  std::vector<NalUnit> units;
  units.reserve(static_cast<std::size_t>(count));
  for (int i = 0; i < count; ++i) units.push_back({nals[i].i_type, nals[i].p_payload, nals[i].i_payload});
  SendH264Frame(units, total, sink);
  return total;
}

}  // namespace live
