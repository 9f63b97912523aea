// The device lists: the machine's devices, or the synthetic ones where it has none.
#include <atomic>

#include "av_devices.h"
#include "capture/synthetic.h"
#include "synthetic_devices.h"

namespace zu::capture {
namespace {

std::atomic<DeviceSource> g_source{DeviceSource::kAuto};

std::vector<std::string> MachineMicrophones() {
  if (g_source.load() == DeviceSource::kSynthetic) return {};
  return av::ListMicrophones();
}

}  // namespace

void SetDeviceSource(DeviceSource source) { g_source.store(source); }

std::vector<CameraInfo> ListCameras() {
  std::vector<CameraInfo> cameras;
  if (g_source.load() != DeviceSource::kSynthetic) cameras = av::ListCameras();
  if (cameras.empty() && synthetic::CameraAttached())
    cameras.push_back({synthetic::kCameraPath, synthetic::kCameraName});
  return cameras;
}

std::vector<MicrophoneInfo> ListMicrophones() {
  std::vector<MicrophoneInfo> list;
  const std::vector<std::string> machine = MachineMicrophones();
  for (std::size_t i = 0; i < machine.size(); ++i) list.push_back({machine[i], static_cast<int>(i)});
  if (list.empty() && synthetic::MicrophoneAttached()) list.push_back({synthetic::kMicrophoneName, 0});
  return list;
}

std::unique_ptr<Camera> OpenCamera(const std::string& path) {
  if (path == synthetic::kCameraPath) return synthetic::OpenCamera();
  if (g_source.load() == DeviceSource::kSynthetic) return nullptr;
  return av::OpenCamera(path);
}

std::unique_ptr<Microphone> OpenMicrophone(int number, SoundFormat format) {
  const std::vector<std::string> machine = MachineMicrophones();
  if (machine.empty()) return number == 0 ? synthetic::OpenMicrophone(format) : nullptr;
  if (number < 0 || number >= static_cast<int>(machine.size())) return nullptr;
  return av::OpenMicrophone(machine[static_cast<std::size_t>(number)], format);
}

}  // namespace zu::capture
