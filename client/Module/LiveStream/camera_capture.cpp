#include "Module/LiveStream/camera_capture.h"

#include "Module/LiveStream/camera_encoder.h"
#include "capture/devices.h"

namespace live {
namespace {

// A read waits this long at most, so a close is seen soon whatever the camera does.
constexpr int kReadWaitMs = 200;

}  // namespace

H264Encoder::H264Encoder(std::string padCode, PadVideoSender sender)
    : padCode_(std::move(padCode)), sender_(std::move(sender)) {}

bool H264Encoder::Initialize(int width, int height, bool turnClockwise, int bitRateKbps, int framesPerSecond) {
  Release();
  width_ = width;
  height_ = height;
  turnClockwise_ = turnClockwise;
  if (width <= 0 || height <= 0) return false;
  H264Settings settings;
  settings.profile = "high";
  settings.profileRequired = true;
  settings.bitRateKbps = bitRateKbps;
  settings.framesPerSecond = framesPerSecond;
  settings.keyFrameInterval = 2 * framesPerSecond;
  if (encoder_.Open(width, height, settings)) return true;
  Release();
  return false;
}

bool H264Encoder::EncodeRgbFrame(const zu::capture::CameraFrame& frame) {
  if (!Initialized() || frame.bgr.empty() || frame.width <= 0 || frame.height <= 0) return false;
  const CameraTarget target{turnClockwise_ ? kClockwiseCameraType : 0, width_, height_};
  const I420Picture turned = TurnForPad(frame.bgr.data(), frame.width, frame.height, target);
  if (turned.bytes.empty()) return false;
  return EncodeYUVFrame(turned);
}

bool H264Encoder::EncodeYUVFrame(const I420Picture& picture) {
  if (!Initialized() || picture.bytes.empty() || picture.width <= 0 || picture.height <= 0) return false;
  if (picture.width != width_ || picture.height != height_) return false;
  return encoder_.Encode(picture, [this](int type, const std::uint8_t* data, int length) {
    if (sender_) sender_(padCode_, type, reinterpret_cast<const char*>(data), length);
  }) >= 0;
}

void H264Encoder::Release() { encoder_.Close(); }

CameraCapture::CameraCapture(PadVideoSender sender) : sender_(std::move(sender)) {}

CameraCapture::~CameraCapture() { CloseCamera(); }

std::vector<CameraEntry> CameraCapture::EnumCameras() {
  std::vector<CameraEntry> list;
  for (const auto& c : zu::capture::ListCameras()) list.push_back({c.name, c.path});
  return list;
}

bool CameraCapture::OpenCamera(const std::string& path) {
  CloseCamera();
  camera_ = zu::capture::OpenCamera(path);
  if (!camera_) return false;
  closing_.store(false);
  open_.store(true);
  thread_ = std::thread([this] { CaptureThread(); });
  return true;
}

void CameraCapture::CloseCamera() {
  closing_.store(true);
  if (thread_.joinable()) thread_.join();
  open_.store(false);
  camera_.reset();
}

void CameraCapture::SetFrameCallback(FrameCallback callback) {
  std::lock_guard lock(lock_);
  callback_ = std::move(callback);
}

void CameraCapture::SetPadCameraInfo(const std::string& padCode, int inputType, int width, int height) {
  std::lock_guard lock(lock_);
  if (encoder_) return;
  // The pictures keep the camera's size; the pad's counts only when the camera's is unknown.
  if (open_.load() && camera_) {
    const zu::capture::FrameSize size = camera_->Size();
    if (size.width > 0 && size.height > 0) {
      width = size.width;
      height = size.height;
    }
  }
  encoder_ = std::make_unique<H264Encoder>(padCode, sender_);
  encoder_->Initialize(width, height, inputType == kClockwiseCameraType, kBitRateKbps, kFramesPerSecond);
}

void CameraCapture::CaptureThread() {
  zu::capture::CameraFrame frame;
  while (!closing_.load()) {
    const auto result = camera_->Read(frame, kReadWaitMs);
    if (result == zu::capture::ReadResult::kGone) {
      open_.store(false);
      return;
    }
    if (result != zu::capture::ReadResult::kOk) continue;
    std::lock_guard lock(lock_);
    if (callback_) callback_(frame);
    // A picture that cannot be encoded is dropped.
    if (encoder_ && push_.load()) encoder_->EncodeRgbFrame(frame);
  }
}

}  // namespace live
