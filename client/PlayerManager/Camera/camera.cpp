#include "PlayerManager/Camera/camera.h"

#include <map>
#include <regex>

#include "Log/yx_log.h"
#include "Module/LiveStream/camera_encoder.h"
#include "capture/devices.h"
#include "win/clock.h"

namespace {
// Each read waits this long at most, so a camera that stops delivering never blocks a stop.
constexpr int kReadWaitMs = 1000;
constexpr int kPauseMs = 50;
}  // namespace

CCamera* CCamera::Instance() {
  static CCamera instance;
  return &instance;
}

// At exit the logger may be gone already: end the capture without a line.
CCamera::~CCamera() {
  stop_.store(true);
  wake_.notify_all();
  if (thread_.joinable()) thread_.join();
}

void CCamera::SetSender(Sender sender) {
  std::lock_guard lock(lock_);
  sender_ = std::move(sender);
}

void CCamera::SetFailureHook(FailureHook hook) {
  std::lock_guard lock(lock_);
  failed_ = std::move(hook);
}

std::string CCamera::PadCode() const {
  std::lock_guard lock(lock_);
  return stop_.load() ? std::string() : request_.padCode;
}

CCamera::Request CCamera::CurrentRequest() const {
  std::lock_guard lock(lock_);
  return request_;
}

std::string CCamera::IdOf(const std::string& displayName) {
  static const std::regex pattern("(usb.*\\})", std::regex::icase);
  std::smatch m;
  return std::regex_search(displayName, m, pattern) ? m[1].str() : std::string();
}

zu::capture::FrameSize CCamera::ChooseSize(const std::vector<zu::capture::FrameSize>& offered, int targetWidth,
                                           int targetHeight) {
  std::map<int, int> byWidth;  // a width keeps the first height it came with
  for (const auto& s : offered)
    if (s.width > 0 && s.height > 0) byWidth.emplace(s.width, s.height);
  zu::capture::FrameSize chosen{kDefaultWidth, kDefaultHeight};
  for (const auto& [w, h] : byWidth) {
    YXLOG_I("size:%d  %d", w, h);
    chosen = {w, h};
    // The picture is fitted turned: the camera's width covers the pad's height.
    if (w >= targetHeight && h >= targetWidth) break;
  }
  return chosen;
}

bool CCamera::EnumCapDrv(std::vector<CameraDevice>& list) {
  {
    std::lock_guard lock(lock_);
    request_.width = kDefaultWidth;
    request_.height = kDefaultHeight;
  }
  Stop();
  list.clear();
  const auto cameras = zu::capture::ListCameras();
  for (std::size_t i = 0; i < cameras.size(); ++i)
    list.push_back({IdOf(cameras[i].path), cameras[i].name, static_cast<int>(i)});
  return !list.empty();
}

bool CCamera::Start(const std::string& padCode, int index, HWND playWnd, int inputType, int width, int height) {
  std::lock_guard run(runLock_);
  {
    std::lock_guard lock(lock_);
    request_ = {padCode, playWnd, inputType, width > 0 ? width : kDefaultWidth, height > 0 ? height : kDefaultHeight};
  }
  if (!stop_.load()) return true;          // the running capture takes the new values with its next picture
  if (thread_.joinable()) thread_.join();  // a run that ended on its own thread
  const auto cameras = zu::capture::ListCameras();
  if (index < 0 || index >= static_cast<int>(cameras.size())) return false;
  auto camera = zu::capture::OpenCamera(cameras[static_cast<std::size_t>(index)].path);
  if (!camera) return false;
  const Request r = CurrentRequest();
  const zu::capture::FrameSize size = ChooseSize(camera->Sizes(), r.width, r.height);
  YXLOG_I("set camera rel:%d %d", size.width, size.height);
  if (!camera->SetSize(size) && !camera->Sizes().empty()) return false;
  stop_.store(false);
  thread_ = std::thread([this, camera = std::move(camera)]() mutable {
    runner_.store(std::this_thread::get_id());
    live::CameraEncoder encoder;
    zu::capture::CameraFrame frame;
    std::string servedPad;
    while (!stop_.load()) {
      const zu::capture::ReadResult got = camera->Read(frame, kReadWaitMs);
      if (got == zu::capture::ReadResult::kTimedOut) continue;
      const Request r = CurrentRequest();
      if (got == zu::capture::ReadResult::kGone) {
        YXLOG_I("camera gone");
        Failed(r.playWnd);
        break;
      }
      // A pad that takes a running camera over starts with a key picture of its own.
      if (r.padCode != servedPad) encoder.Close();
      servedPad = r.padCode;
      const live::CameraTarget target{r.inputType, r.width, r.height};
      const bool ok = encoder.Encode(frame.bgr.data(), frame.width, frame.height, target,
                                     [&](int type, const std::uint8_t* data, int length) {
                                       YXLOG_I("sendvide frameType:%d, ret:%d", type, length);
                                       std::lock_guard lock(lock_);
                                       if (sender_)
                                         sender_(r.padCode, type, reinterpret_cast<const char*>(data), length);
                                     });
      if (!ok) {
        YXLOG_I("RGB2H264 falied");
        Failed(r.playWnd);
        break;
      }
      // A camera that covers the target runs at its own pace; a smaller one is scaled, so no pause.
      if (frame.width >= r.height && frame.height >= r.width) {
        std::unique_lock wait(wakeLock_);
        zu::win::clock::WaitFor(wait, wake_, kPauseMs, [&] { return stop_.load(); });
      }
    }
  });
  return true;
}

void CCamera::Failed(HWND playWnd) {
  FailureHook hook;
  {
    std::lock_guard lock(lock_);
    hook = failed_;
  }
  // The hook stops the camera (only marked from this thread) and tells the user.
  if (hook) {
    hook(playWnd);
  } else {
    stop_.store(true);
  }
}

void CCamera::Stop() {
  {
    std::lock_guard wait(wakeLock_);
    stop_.store(true);
  }
  wake_.notify_all();
  if (runner_.load() == std::this_thread::get_id()) return;  // on the capture thread: its loop ends by itself
  std::lock_guard run(runLock_);
  if (thread_.joinable()) thread_.join();
  YXLOG_I("m_pThread closed");
}
