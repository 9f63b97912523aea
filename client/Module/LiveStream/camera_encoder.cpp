#include "Module/LiveStream/camera_encoder.h"

namespace live {

I420Picture TurnForPad(const std::uint8_t* bgr, int width, int height, const CameraTarget& target) {
  if (!bgr || width <= 0 || height <= 0 || target.width <= 0 || target.height <= 0) return {};
  I420Picture source = I420Picture::Make(width, height);
  int size = static_cast<int>(source.bytes.size());
  if (!Rgb24ToI420(bgr, width, height, source.bytes.data(), &size)) return {};
  const I420Picture fitted = FitI420(source, target.height, target.width);
  if (fitted.bytes.empty()) return {};
  I420Picture turned = I420Picture::Make(target.width, target.height);
  if (target.inputType == kClockwiseCameraType) {
    RotateI420Clockwise(turned.bytes.data(), fitted.bytes.data(), fitted.width, fitted.height);
  } else {
    RotateI420CounterClockwise(turned.bytes.data(), fitted.bytes.data(), fitted.width, fitted.height);
  }
  return turned;
}

bool CameraEncoder::Encode(const std::uint8_t* bgr, int width, int height, const CameraTarget& target,
                           const VideoSink& sink) {
  const I420Picture picture = TurnForPad(bgr, width, height, target);
  if (picture.bytes.empty()) return true;  // a picture that cannot be sized is dropped
  // The pad may ask for another size while the camera runs: the encoder follows it.
  if (!encoder_.IsOpen() || encoder_.Width() != picture.width || encoder_.Height() != picture.height) {
    if (!encoder_.Open(picture.width, picture.height, settings_)) return false;
  }
  const int total = encoder_.Encode(picture, sink);
  if (total < 0) return true;
  return total > 0;
}

}  // namespace live
