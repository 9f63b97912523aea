#include "sync_manager.h"

#include <algorithm>
#include <atomic>
#include <cstdio>

#include "Log/yx_log.h"
#include "SyncPlay/device_params.h"

namespace {

// One pressed state for the whole process, as the window's touches come from one pointer.
std::atomic<bool> gPressed{false};

constexpr int kCodeButtonDown = 13;
constexpr int kCodeDoubleClick = 19;
constexpr int kCodeMove = 9;
constexpr int kCodeButtonUp = 14;

bool Contains(const std::vector<std::string>& list, const std::string& code) {
  return std::find(list.begin(), list.end(), code) != list.end();
}

}  // namespace

SyncManager::~SyncManager() { StopAll(); }

bool SyncManager::Params(std::int64_t userId, const std::string& padCode, const std::vector<std::string>& visible,
                         bool large, QvManageParams& out) {
  if (padCode == mainPad_) return false;
  return sync_play::BuildDeviceParams(padCode, userId, sync_play::NodeSource::kControlNodes, large,
                                      Contains(visible, padCode), listeners_, out);
}

void SyncManager::Start(std::int64_t userId, const std::string& mainPadCode, const std::vector<std::string>& groupPads,
                        const std::vector<std::string>& visible, bool large) {
  if (manage_) return;
  mainPad_ = mainPadCode;
  groupCount_ = sync_play::GroupCount(groupPads.size());
  listeners_.push_back(std::make_unique<PlayListener>());
  manage_ = std::make_unique<QvCoreSDKManage>(listeners_.back().get(), groupCount_);
  manage_->setControlPadCode(mainPadCode.c_str());
  std::vector<QvManageParams> devices;
  for (const auto& pad : groupPads) {
    QvManageParams p;
    if (Params(userId, pad, visible, large, p)) devices.push_back(std::move(p));
  }
  if (!devices.empty()) manage_->addDevices(devices.data(), static_cast<int>(devices.size()));
  {
    std::lock_guard<std::mutex> lock(lock_);
    padList_.clear();
    for (const auto& pad : groupPads)
      if (pad != mainPadCode) padList_.push_back(pad);
  }
  UpdateVisible(visible, large);
}

void SyncManager::Play(std::int64_t userId, const std::string& padCode, const std::vector<std::string>& visible,
                       bool large) {
  if (!manage_) return;
  QvManageParams p;
  if (!Params(userId, padCode, visible, large, p)) {
    YXLOG_E("play fail %s", padCode.c_str());
    return;
  }
  manage_->addDevices(&p, 1);
  {
    std::lock_guard<std::mutex> lock(lock_);
    if (!Contains(padList_, padCode)) padList_.push_back(padCode);
  }
  UpdateVisible(visible, large);
}

void SyncManager::Remove(const std::string& padCode) {
  if (!manage_) return;
  const char* code = padCode.c_str();
  manage_->removeDevices(&code, 1);
  std::lock_guard<std::mutex> lock(lock_);
  padList_.erase(std::remove(padList_.begin(), padList_.end(), padCode), padList_.end());
}

void SyncManager::UpdateVisible(const std::vector<std::string>& visible, bool large) {
  if (!manage_) return;
  std::vector<std::string> pads;
  {
    std::lock_guard<std::mutex> lock(lock_);
    visibleList_ = visible;
    pads = padList_;
  }
  auto codes = sync_play::CodePointers(visible);
  manage_->controlPlay(codes.data(), static_cast<int>(codes.size()), 1);
  manage_->updateVisiblePad(codes.data(), static_cast<int>(codes.size()), 200);
  if (!visible.empty()) {
    auto all = sync_play::CodePointers(pads);
    manage_->setDevicesVideoLevel(all.data(), static_cast<int>(all.size()), large ? 1 : 2);
  }
}

std::vector<std::string> SyncManager::PadList() {
  std::lock_guard<std::mutex> lock(lock_);
  return padList_;
}

int SyncManager::CountOffline() {
  if (!manage_) return 0;
  std::vector<std::string> offline;
  for (const auto& pad : PadList()) {
    QvCoreSDK* sdk = manage_->getSdkbyPadcode(pad.c_str());
    if (!sdk || !sdk->isOnline()) offline.push_back(pad);
  }
  std::lock_guard<std::mutex> lock(lock_);
  offlineList_ = offline;
  return static_cast<int>(offlineList_.size());
}

void SyncManager::RestartOffline(std::int64_t userId, const std::string& mainPadCode,
                                 const std::vector<std::string>& visible, bool large) {
  if (CountOffline() == 0) return;
  std::vector<std::string> offline;
  {
    std::lock_guard<std::mutex> lock(lock_);
    offline = offlineList_;
  }
  auto codes = sync_play::CodePointers(offline);
  manage_->removeDevices(codes.data(), static_cast<int>(codes.size()));
  std::vector<QvManageParams> devices;
  for (const auto& pad : offline) {
    if (pad == mainPadCode) continue;
    QvManageParams p;
    if (Params(userId, pad, visible, large, p)) devices.push_back(std::move(p));
  }
  if (!devices.empty()) manage_->addDevices(devices.data(), static_cast<int>(devices.size()));
  UpdateVisible(visible, large);
}

int SyncManager::StopAll() {
  if (!manage_) return 0;
  const int rc = manage_->stopAllDevices();
  if (rc != 0) YXLOG_E("stop all dev failed:%d", rc);
  manage_.reset();
  listeners_.clear();
  return rc;
}

int SyncManager::SendTouchEvent(int action, int count, const int* x, const int* y, const float* pressure) {
  return manage_ ? manage_->sendTouchevent(action, count, x, y, pressure) : -1;
}

int SyncManager::SendPadTouchEvent(int width, int height, int code, int x, int y, int extra) {
  if (!manage_ || width <= 0 || height <= 0) return 0;
  int xs[4] = {-1, -1, -1, -1};
  int ys[4] = {-1, -1, -1, -1};
  float pressure[4] = {0, 0, 0, 0};
  int action = 0;
  int count = 1;
  if (code == kCodeButtonDown || code == kCodeDoubleClick) {
    gPressed.store(true);
    action = 0;
  } else if (code == kCodeMove) {
    if (!gPressed.load()) return 0;
    action = 2;
  } else if (code == kCodeButtonUp) {
    // A release is sent even without a press: the pads never keep a finger down.
    gPressed.store(false);
    action = 1;
    count = 0;
  } else {
    return 0;
  }
  if (count == 1) {
    xs[0] = x;
    ys[0] = y;
  }
  const int rc = manage_->sendClientTouchevent(action, count, xs, ys, pressure, width, height, extra);
  if (rc != 0) {
    char line[128];
    std::snprintf(line, sizeof(line), "(%dX%d), %d, (%d:%d), %d", width, height, code, x, y, extra);
    YXLOG_E("%s", line);
  }
  return rc;
}

int SyncManager::SendKeyEvent(int action, int keyCode) { return manage_ ? manage_->sendKeyevent(action, keyCode) : -1; }
int SyncManager::SendInputString(const char* text, int length) {
  return manage_ ? manage_->sendInputstring(text, length) : -1;
}
int SyncManager::SendClipperEvent(const char* text, int length) {
  return manage_ ? manage_->sendClipperevent(text, length) : -1;
}
int SyncManager::SendAccelerometer(float x, float y, float z) {
  return manage_ ? manage_->sendAccelerometer(x, y, z) : -1;
}
int SyncManager::SendAudio(const char* data, int length) { return manage_ ? manage_->sendAudio(data, length) : -1; }
int SyncManager::SendVideo(int type, const char* data, int length) {
  return manage_ ? manage_->sendVideo(type, data, length) : -1;
}

std::vector<std::string> SyncManager::SendClipboardEventByOrder(
    const std::vector<std::pair<std::string, std::string>>& texts) {
  std::vector<std::string> failed;
  for (const auto& [pad, text] : texts) {
    QvCoreSDK* sdk = manage_ ? manage_->getSdkbyPadcode(pad.c_str()) : nullptr;
    if (!sdk) {
      YXLOG_E("not find play object:%s", pad.c_str());
      failed.push_back(pad);
      continue;
    }
    if (!sdk->isOnline() || sdk->copyToRemote(text.c_str(), static_cast<int>(text.size())) != 0) failed.push_back(pad);
  }
  return failed;
}
