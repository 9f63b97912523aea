// The PC's cameras and microphones: FFmpeg's device input (V4L2 cameras, ALSA or
// PulseAudio microphones) where the machine has devices, synthetic ones otherwise.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "capture/frames.h"

namespace zu::capture {

struct CameraInfo {
  std::string path;  // the device's display name, unique; opens it
  std::string name;  // friendly name, UTF-8
};

struct MicrophoneInfo {
  std::string name;
  int number = 0;  // index in the list, the device's number
};

class Camera {
 public:
  virtual ~Camera() = default;
  // Sizes the camera offers, in the order it reports them.
  virtual std::vector<FrameSize> Sizes() const = 0;
  // Chooses the size of the following pictures; false when the camera does not offer it.
  virtual bool SetSize(FrameSize size) = 0;
  virtual FrameSize Size() const = 0;
  // Waits at most timeoutMs (the layer's clock) for the next picture.
  virtual ReadResult Read(CameraFrame& frame, int timeoutMs) = 0;
};

class Microphone {
 public:
  virtual ~Microphone() = default;
  virtual SoundFormat Format() const = 0;
  // Waits at most timeoutMs for the next buffer and fills it up to bytes.size().
  virtual ReadResult Read(std::vector<std::uint8_t>& bytes, int timeoutMs) = 0;
};

enum class DeviceSource {
  kAuto,       // the machine's devices, the synthetic ones when it has none
  kSynthetic,  // only the synthetic devices (tests, machines without devices)
};
void SetDeviceSource(DeviceSource source);

std::vector<CameraInfo> ListCameras();
std::vector<MicrophoneInfo> ListMicrophones();

// Null when the device is not attached or cannot be opened.
std::unique_ptr<Camera> OpenCamera(const std::string& path);
// The microphone of that number, recording the format given.
std::unique_ptr<Microphone> OpenMicrophone(int number, SoundFormat format);

}  // namespace zu::capture
