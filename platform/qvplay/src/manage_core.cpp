#include "manage_core.h"

#include <algorithm>
#include <set>

extern "C" {
#include <libavutil/frame.h>
}

#include "log.h"
#include "qvplay/error_codes.h"
#include "wire_writer.h"

namespace qvplay {

namespace {

SessionParams ParamsFor(const QvManageParams& d) {
  SessionParams p;
  for (const QvManageNode& n : d.nodes) {
    if (n.ip.empty() || n.port <= 0 || n.port > 65535) continue;
    NodeTarget t;
    t.kind = n.kind == 1 ? 1 : 2;
    t.ip = n.ip;
    t.port = static_cast<uint16_t>(n.port);
    t.padCode = d.padCode;
    p.nodes.push_back(std::move(t));
    if (p.sessionId.empty()) {
      p.sessionId = n.sessionId;
      p.userId = n.userId;
    }
  }
  const QvManagePlayer& player = d.player;
  p.level = player.level.width > 0 ? player.level : player.levels[std::clamp(player.levelIndex, 0, 1)];
  p.holdVideo = player.visible == 0;
  p.reconnectable = true;
  return p;
}

}  // namespace

DeviceSession::DeviceSession(const QvManageParams& params, QvManageListener* listener)
    : params_(params), listener_(params.player.listener ? params.player.listener : listener), sdk_(this) {
  session_ = std::make_shared<Session>(ParamsFor(params_), this);
  visible_ = params_.player.visible != 0;
}

void DeviceSession::SetVisible(bool visible, int intervalMs) {
  intervalMs_ = intervalMs;
  visible_ = visible;
  session_->SetHoldVideo(!visible);
}

int DeviceSession::Send(const std::function<void(std::vector<uint8_t>&)>& write) {
  return session_->Send(write) ? 0 : -1;
}

void DeviceSession::OnConnected(int, int rotation) {
  waitingKey_ = true;
  decoder_.Reset();
  if (!listener_) return;
  listener_->onConnected(PadCode().c_str());
  if (rotation != 0) listener_->onScreenRotation(PadCode().c_str(), rotation);
}

void DeviceSession::OnReconnecting(int attempt) {
  if (listener_) listener_->onReconnecting(PadCode().c_str(), attempt);
}

void DeviceSession::OnDisconnected(int code) {
  if (listener_) listener_->onError(PadCode().c_str(), code);
}

int DeviceSession::OnVideo(const wire::PadMessage& frame) {
  if (waitingKey_ && !frame.keyFrame) return 0;
  waitingKey_ = false;
  const AVFrame* picture = nullptr;
  // Every frame is decoded (later ones refer to it); only due frames of visible pads are converted.
  if (!decoder_.Decode(frame.codec, frame.keyFrame, frame.data, &picture)) return kErrVideoRejected;
  if (!picture || !visible_ || !listener_) return 0;
  const auto now = std::chrono::steady_clock::now();
  if (lastFrame_ != std::chrono::steady_clock::time_point{} &&
      now - lastFrame_ < std::chrono::milliseconds(intervalMs_.load()))
    return 0;
  lastFrame_ = now;
  pixels_.resize(static_cast<size_t>(picture->width) * picture->height * 4);
  if (!ConvertToBgra(*picture, pixels_.data())) return kErrVideoRejected;
  listener_->onFrame(PadCode().c_str(), pixels_.data(), static_cast<int>(pixels_.size()), picture->width,
                     picture->height);
  return 0;
}

void DeviceSession::OnPadEvent(const wire::PadMessage& m) {
  using wire::MsgType;
  if (!listener_) return;
  const char* pad = PadCode().c_str();
  switch (m.type) {
    case MsgType::ControlRequest: listener_->onControlRequest(pad, m.value); break;
    case MsgType::ControlAuth: listener_->onControlAuthChange(pad, m.value); break;
    case MsgType::ControlTime: listener_->onControlTime(pad, m.value); break;
    case MsgType::CopyResult: listener_->onCopyToRemoteRes(pad, m.result); break;
    case MsgType::ClipboardFromPad:
      listener_->onCopyFromRemote(pad, m.text.c_str(), static_cast<int>(m.text.size()));
      break;
    case MsgType::Cursor: listener_->onOutputCursor(pad, m.value); break;
    case MsgType::SensorRequest:
      if (m.sensor[0] == 199 || m.sensor[0] == 212)
        listener_->onSensorInput(pad, m.sensor[0], m.sensor[1], m.sensor[2], m.sensor[3]);
      else
        listener_->onSensorInput(pad, m.sensor[0], m.sensor[1]);
      break;
    case MsgType::Rotation: listener_->onScreenRotation(pad, m.value); break;
    case MsgType::Transparent: listener_->onTransparentMsgReq(pad, m.value, m.text.c_str(), m.text2.c_str()); break;
    default: break;
  }
}

void DeviceSession::OnDelay(int ms) {
  if (!listener_) return;
  const std::string json = "{\"delayTime\":" + std::to_string(ms) + "}";
  listener_->onDelayInfo(PadCode().c_str(), json.c_str());
}

ManageCore::ManageCore(QvManageListener* listener, int groupCount) : listener_(listener) {
  const size_t groups = static_cast<size_t>(std::max(groupCount, 1));
  for (size_t i = 0; i < groups; ++i) loops_.push_back(std::make_unique<SessionLoop>());
  loopLoad_.assign(groups, 0);
}

ManageCore::~ManageCore() {
  RemoveAll();
  loops_.clear();
}

size_t ManageCore::PickLoop() {
  const auto least = std::min_element(loopLoad_.begin(), loopLoad_.end());
  if (*least < kGroupSize) return static_cast<size_t>(least - loopLoad_.begin());
  loops_.push_back(std::make_unique<SessionLoop>());
  loopLoad_.push_back(0);
  return loops_.size() - 1;
}

int ManageCore::Add(const QvManageParams* devices, int count) {
  int started = 0;
  std::vector<std::unique_ptr<DeviceSession>> replaced;
  {
    std::lock_guard lock(lock_);
    for (int i = 0; devices && i < count; ++i) {
      const QvManageParams& d = devices[i];
      auto device = std::make_unique<DeviceSession>(d, listener_);
      if (d.padCode.empty() || device->GetSession()->PadCode().empty()) {
        Log("device %d without pad code or usable node skipped", i);
        continue;
      }
      if (auto it = devices_.find(d.padCode); it != devices_.end()) {
        replaced.push_back(std::move(it->second));
        loopLoad_[replaced.back()->loopIndex]--;
        devices_.erase(it);
      }
      device->loopIndex = PickLoop();
      loopLoad_[device->loopIndex]++;
      loops_[device->loopIndex]->Add(device->GetSession());
      devices_[d.padCode] = std::move(device);
      ++started;
    }
  }
  Drop(std::move(replaced));
  return started;
}

void ManageCore::Drop(std::vector<std::unique_ptr<DeviceSession>> devices) {
  // Outside the lock: a callback running meanwhile may call back into the manager.
  for (auto& d : devices) loops_[d->loopIndex]->Remove(d->GetSession());
}

int ManageCore::Remove(const std::vector<std::string>& padCodes) {
  std::vector<std::unique_ptr<DeviceSession>> gone;
  {
    std::lock_guard lock(lock_);
    for (const std::string& code : padCodes) {
      auto it = devices_.find(code);
      if (it == devices_.end()) continue;
      loopLoad_[it->second->loopIndex]--;
      gone.push_back(std::move(it->second));
      devices_.erase(it);
    }
  }
  const int removed = static_cast<int>(gone.size());
  Drop(std::move(gone));
  return removed;
}

int ManageCore::RemoveAll() {
  std::vector<std::unique_ptr<DeviceSession>> gone;
  {
    std::lock_guard lock(lock_);
    for (auto& [code, device] : devices_) gone.push_back(std::move(device));
    devices_.clear();
    std::fill(loopLoad_.begin(), loopLoad_.end(), 0);
  }
  Drop(std::move(gone));
  return 0;
}

int ManageCore::UpdateVisible(const std::vector<std::string>& padCodes, int intervalMs) {
  const std::set<std::string> visible(padCodes.begin(), padCodes.end());
  std::lock_guard lock(lock_);
  intervalMs_ = std::max(intervalMs, 0);
  for (auto& [code, device] : devices_) device->SetVisible(visible.count(code) != 0, intervalMs_);
  return 0;
}

int ManageCore::SetLevel(const std::vector<std::string>& padCodes, int levelNumber) {
  if (levelNumber != 1 && levelNumber != 2) return -1;
  std::lock_guard lock(lock_);
  for (const std::string& code : padCodes) {
    auto it = devices_.find(code);
    if (it == devices_.end()) continue;
    const VideoLevel& level = it->second->Params().player.levels[levelNumber - 1];
    if (level.width > 0 && level.height > 0) it->second->GetSession()->SetLevel(level, false);
  }
  return 0;
}

int ManageCore::ControlPlay(const std::vector<std::string>& padCodes, bool on) {
  std::lock_guard lock(lock_);
  for (const std::string& code : padCodes) {
    auto it = devices_.find(code);
    if (it != devices_.end()) it->second->SetVisible(on, intervalMs_);
  }
  return 0;
}

void ManageCore::SetControlPad(const std::string& padCode) {
  std::lock_guard lock(lock_);
  controlPad_ = padCode;
}

QvCoreSDK* ManageCore::Find(const std::string& padCode) {
  std::lock_guard lock(lock_);
  auto it = devices_.find(padCode);
  return it == devices_.end() ? nullptr : it->second->Sdk();
}

int ManageCore::Broadcast(const std::function<void(std::vector<uint8_t>&)>& write) {
  std::lock_guard lock(lock_);
  int result = 0;
  for (auto& [code, device] : devices_) {
    if (code == controlPad_ || !device->Online()) continue;
    if (device->Send(write) != 0) result = -1;
  }
  return result;
}

}  // namespace qvplay
