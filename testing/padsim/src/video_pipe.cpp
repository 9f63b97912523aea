/*
 * Turns a screen state into one encoded access unit, keeping screen and encoder between calls and
 * remaking each only when the settings it depends on change.
 */
#include "video_pipe.h"

namespace zu::padsim {
namespace {

bool Same(const EncoderSettings& a, const EncoderSettings& b) {
  return a.codec == b.codec && a.width == b.width && a.height == b.height && a.fps == b.fps && a.kbps == b.kbps;
}

}  // namespace

bool VideoPipe::Produce(const EncoderSettings& wanted, const ScreenState& state, bool forceKeyFrame, AccessUnit& out,
                        EncoderSettings& used) {
  bool fresh = false;
  if (!encoder_ || !Same(wanted, wanted_)) {
    encoder_ = MakeEncoder(wanted);
    if (!encoder_ && wanted.codec != kCodecH264) {
      EncoderSettings fallback = wanted;
      fallback.codec = kCodecH264;
      encoder_ = MakeEncoder(fallback);
    }
    // Stores the request, not the fallback: with the fallback's codec here, the comparison above
    // would fail on each call.
    wanted_ = wanted;
    fresh = true;
    if (!encoder_) return false;
  }
  if (!screen_ || screen_->Width() != wanted.width || screen_->Height() != wanted.height)
    screen_ = std::make_unique<Screen>(wanted.width, wanted.height);
  screen_->Draw(state);
  used = encoder_->Settings();
  // A new encoder starts with a key frame, since its stream has no earlier picture.
  return encoder_->Encode(screen_->Pixels(), screen_->Stride(), forceKeyFrame || fresh, out);
}

}  // namespace zu::padsim
