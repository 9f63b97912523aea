// The live-stream window's camera: the chosen camera captured on a thread of its own, every picture to
// the page's frame callback (its preview) and, while pushing, fitted, turned, H.264-encoded and sent to
// the pad.
#pragma once

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "Module/LiveStream/h264_packets.h"
#include "Module/LiveStream/x264_encoder.h"
#include "capture/frames.h"

namespace zu::capture {
class Camera;
}

namespace live {

// Where encoded packets go: pad code, frame type, bytes.
using PadVideoSender = std::function<void(const std::string& padCode, int frameType, const char* data, int length)>;

// H.264 at one size for one pad: each camera picture fitted to the size with width and height exchanged
// and turned back a quarter.
class H264Encoder {
 public:
  H264Encoder(std::string padCode, PadVideoSender sender);
  bool Initialize(int width, int height, bool turnClockwise, int bitRateKbps, int framesPerSecond);
  // False when not initialised, for an empty or unsized picture, or when encoding fails.
  bool EncodeRgbFrame(const zu::capture::CameraFrame& frame);
  // False for a picture of another size than the encoder's.
  bool EncodeYUVFrame(const I420Picture& picture);
  void Release();
  bool Initialized() const { return encoder_.IsOpen(); }
  int Width() const { return width_; }
  int Height() const { return height_; }

 private:
  const std::string padCode_;
  const PadVideoSender sender_;
  X264Encoder encoder_;
  int width_ = 0;
  int height_ = 0;
  bool turnClockwise_ = true;
};

struct CameraEntry {
  std::string name;  // UTF-8
  std::string path;  // opens it
};

class CameraCapture {
 public:
  using FrameCallback = std::function<void(const zu::capture::CameraFrame& frame)>;

  static constexpr int kBitRateKbps = 2000;
  static constexpr int kFramesPerSecond = 25;

  explicit CameraCapture(PadVideoSender sender);
  ~CameraCapture();  // closes the camera
  CameraCapture(const CameraCapture&) = delete;
  CameraCapture& operator=(const CameraCapture&) = delete;

  static std::vector<CameraEntry> EnumCameras();
  // Closes any open camera first; false, closed, when the path is not attached.
  bool OpenCamera(const std::string& path);
  // Stops capturing and waits for the capture thread.
  void CloseCamera();
  // False also once the open camera went (unplugged).
  bool IsOpen() const { return open_.load(); }

  // Runs on the capture thread for every picture.
  void SetFrameCallback(FrameCallback callback);
  // The first call makes the encoder, at the open camera's size (else the given one); later calls
  // change nothing.
  void SetPadCameraInfo(const std::string& padCode, int inputType, int width, int height);
  void StartPush() { push_.store(true); }
  void StopPush() { push_.store(false); }

 private:
  void CaptureThread();

  const PadVideoSender sender_;
  std::mutex lock_;  // the callback and the encoder against the capture thread
  FrameCallback callback_;
  std::unique_ptr<H264Encoder> encoder_;
  std::unique_ptr<zu::capture::Camera> camera_;  // replaced only while no capture thread runs
  std::thread thread_;
  std::atomic<bool> open_{false};
  std::atomic<bool> closing_{false};
  std::atomic<bool> push_{false};
};

}  // namespace live
