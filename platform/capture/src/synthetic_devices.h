// Opening the synthetic devices (the device list chooses them).
#pragma once

#include <memory>

#include "capture/devices.h"

namespace zu::capture::synthetic {

bool CameraAttached();
bool MicrophoneAttached();
std::unique_ptr<Camera> OpenCamera();
std::unique_ptr<Microphone> OpenMicrophone(SoundFormat format);

}  // namespace zu::capture::synthetic
