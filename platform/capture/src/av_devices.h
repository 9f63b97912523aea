// The machine's own devices through FFmpeg's device input.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "capture/devices.h"

namespace zu::capture::av {

std::vector<CameraInfo> ListCameras();
// The machine's microphones by name ("pulse:default", "alsa:hw:1,0"), in device-number order.
std::vector<std::string> ListMicrophones();

std::unique_ptr<Camera> OpenCamera(const std::string& path);
std::unique_ptr<Microphone> OpenMicrophone(const std::string& device, SoundFormat format);

// The device node inside a camera's display name ("v4l2:usb#Name#{/dev/video0}" gives "/dev/video0").
std::string DeviceNodeOf(const std::string& path);

}  // namespace zu::capture::av
