/*
 * Encodes BGRA pictures to H.264 with x264, a successful call giving one whole access unit. The
 * maker opens the encoder before handing it out, so Encode can rely on a live handle. Each picture
 * is converted to I420 in a buffer kept between calls, encoded, and copied into the caller's
 * AccessUnit.
 */
#include <cstdint>

#include <x264.h>

#include "encoder.h"
#include "encoder_makers.h"
#include "i420_picture.h"

namespace zu::padsim {
namespace {

class X264Encoder final : public VideoEncoder {
 public:
  explicit X264Encoder(const EncoderSettings& s) : VideoEncoder(s), picture_(s.width, s.height) {}
  ~X264Encoder() override {
    if (encoder_) x264_encoder_close(encoder_);
  }

  bool Open() {
    x264_param_t p;
    if (x264_param_default_preset(&p, "ultrafast", "zerolatency") < 0) return false;
    p.i_width = settings_.width;
    p.i_height = settings_.height;
    p.i_csp = X264_CSP_I420;
    p.i_fps_num = static_cast<uint32_t>(settings_.fps);
    p.i_fps_den = 1;
    p.b_vfr_input = 0;
    p.i_threads = 1;  // sessions encode in parallel on the pool; one thread each keeps the cost flat
    // A key frame comes at least every three seconds: 60 frames at 20 fps.
    p.i_keyint_max = settings_.fps * 3;
    p.b_repeat_headers = 1;
    p.b_annexb = 1;
    p.rc.i_rc_method = X264_RC_ABR;
    p.rc.i_bitrate = settings_.kbps;
    p.rc.i_vbv_max_bitrate = settings_.kbps;
    // The buffer is in kilobits, so half the rate is half a second: 2048 at 4096 kbps.
    p.rc.i_vbv_buffer_size = settings_.kbps / 2;
    p.i_log_level = X264_LOG_NONE;
    if (x264_param_apply_profile(&p, "high") < 0) return false;
    encoder_ = x264_encoder_open(&p);
    return encoder_ != nullptr;
  }

  bool Encode(const uint8_t* bgra, int stride, bool forceKeyFrame, AccessUnit& out) override {
    picture_.FromBgra(bgra, stride);
    x264_picture_t in, pictureOut;
    // The planes are only borrowed from picture_, so the picture is initialised but not allocated
    // and needs no x264_picture_clean.
    x264_picture_init(&in);
    in.img.i_csp = X264_CSP_I420;
    in.img.i_plane = 3;
    for (int i = 0; i < 3; ++i) {
      in.img.plane[i] = picture_.Plane(i);
      in.img.i_stride[i] = picture_.Stride(i);
    }
    in.i_pts = pts_++;
    in.i_type = forceKeyFrame ? X264_TYPE_IDR : X264_TYPE_AUTO;
    x264_nal_t* nals = nullptr;
    int count = 0;
    const int size = x264_encoder_encode(encoder_, &nals, &count, &in, &pictureOut);
    // Zero means no output for this picture and a negative value an error; both leave out
    // untouched.
    if (size <= 0) return false;
    // The payloads of one call are contiguous.
    out.data.assign(nals[0].p_payload, nals[0].p_payload + size);
    out.keyFrame = pictureOut.b_keyframe != 0;
    return true;
  }

 private:
  x264_t* encoder_ = nullptr;
  I420Picture picture_;
  int64_t pts_ = 0;
};

}  // namespace

std::unique_ptr<VideoEncoder> MakeX264Encoder(const EncoderSettings& settings) {
  auto encoder = std::make_unique<X264Encoder>(settings);
  if (!encoder->Open()) return nullptr;
  return encoder;
}

}  // namespace zu::padsim
