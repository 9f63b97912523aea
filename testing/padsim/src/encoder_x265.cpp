/*
 * Encodes BGRA pictures to H.265 with x265, a successful call giving one access unit. Open fills a
 * parameter block and starts the encoder from it; Encode converts into picture_, passes its planes
 * on and joins the resulting NAL units.
 */
#include <x265.h>

#include "encoder.h"
#include "encoder_makers.h"
#include "i420_picture.h"

namespace zu::padsim {
namespace {

class X265Encoder final : public VideoEncoder {
 public:
  explicit X265Encoder(const EncoderSettings& s) : VideoEncoder(s), picture_(s.width, s.height) {}
  ~X265Encoder() override {
    // The encoder goes before the parameters it was opened with; either can be null after a failed
    // Open.
    if (encoder_) x265_encoder_close(encoder_);
    if (param_) x265_param_free(param_);
  }

  bool Open() {
    param_ = x265_param_alloc();
    if (!param_ || x265_param_default_preset(param_, "ultrafast", "zerolatency") < 0) return false;
    param_->sourceWidth = settings_.width;
    param_->sourceHeight = settings_.height;
    param_->internalCsp = X265_CSP_I420;
    param_->fpsNum = static_cast<uint32_t>(settings_.fps);
    param_->fpsDenom = 1;
    param_->frameNumThreads = 1;
    param_->numaPools = "none";  // no worker pool of its own: sessions encode in parallel on ours
    param_->bEnableWavefront = 0;
    param_->lookaheadSlices = 0;
    // At most three seconds between key frames: 15 frames at the 5 fps of CanEncode's trial.
    param_->keyframeMax = settings_.fps * 3;
    param_->bRepeatHeaders = 1;
    param_->bAnnexB = 1;
    param_->rc.rateControlMode = X265_RC_ABR;
    param_->rc.bitrate = settings_.kbps;
    param_->rc.vbvMaxBitrate = settings_.kbps;
    // Half a second at the target rate, in kilobits: 32 for a 64 kbps encoder.
    param_->rc.vbvBufferSize = settings_.kbps / 2;
    param_->logLevel = X265_LOG_NONE;
    encoder_ = x265_encoder_open(param_);
    return encoder_ != nullptr;
  }

  bool Encode(const uint8_t* bgra, int stride, bool forceKeyFrame, AccessUnit& out) override {
    picture_.FromBgra(bgra, stride);
    x265_picture in;
    // param_ is kept for the encoder's life because each input picture is set up from it.
    x265_picture_init(param_, &in);
    for (int i = 0; i < 3; ++i) {
      in.planes[i] = picture_.Plane(i);
      in.stride[i] = picture_.Stride(i);
    }
    in.bitDepth = 8;
    in.colorSpace = X265_CSP_I420;
    in.pts = pts_++;
    in.sliceType = forceKeyFrame ? X265_TYPE_IDR : X265_TYPE_AUTO;
    x265_picture pictureOut;
    x265_nal* nals = nullptr;
    uint32_t count = 0;
    // A result of 0 means no picture came out yet, which counts as failure because one picture in
    // must give one unit out.
    if (x265_encoder_encode(encoder_, &nals, &count, &in, &pictureOut) <= 0 || count == 0) return false;
    // The caller may pass the same AccessUnit again, so the last unit's bytes are dropped first.
    out.data.clear();
    for (uint32_t i = 0; i < count; ++i)
      out.data.insert(out.data.end(), nals[i].payload, nals[i].payload + nals[i].sizeBytes);
    out.keyFrame = IS_X265_TYPE_I(pictureOut.sliceType);
    return true;
  }

 private:
  x265_param* param_ = nullptr;
  x265_encoder* encoder_ = nullptr;
  I420Picture picture_;
  int64_t pts_ = 0;
};

}  // namespace

std::unique_ptr<VideoEncoder> MakeX265Encoder(const EncoderSettings& settings) {
  auto encoder = std::make_unique<X265Encoder>(settings);
  if (!encoder->Open()) return nullptr;
  return encoder;
}

}  // namespace zu::padsim
