#include "capture_manager.h"

#include <algorithm>

#include "SyncPlay/device_params.h"
#include "Util/report.h"

CaptureManager::~CaptureManager() { StopAll(); }

void CaptureManager::StopAll() {
  if (manage_) manage_->stopAllDevices();
  manage_.reset();
  listeners_.clear();
  std::lock_guard<std::mutex> lock(lock_);
  padList_.clear();
}

void CaptureManager::Start(std::int64_t userId, const std::vector<std::string>& pads, bool large) {
  if (!manage_) {
    groupCount_ = sync_play::GroupCount(pads.size());
    listeners_.push_back(std::make_unique<PlayListener>());
    manage_ = std::make_unique<QvCoreSDKManage>(listeners_.back().get(), groupCount_);
  }
  std::vector<QvManageParams> devices;
  for (const auto& pad : pads) {
    QvManageParams p;
    if (sync_play::BuildDeviceParams(pad, userId, sync_play::NodeSource::kScreenNodes, large, true, listeners_, p)) {
      devices.push_back(std::move(p));
      util::ReportHelper::Instance()->MarkPadStreamStart(pad);
    }
  }
  if (!devices.empty()) manage_->addDevices(devices.data(), static_cast<int>(devices.size()));
}

void CaptureManager::Apply(bool large) {
  const std::vector<std::string> pads = PadList();
  auto codes = sync_play::CodePointers(pads);
  manage_->updateVisiblePad(codes.data(), static_cast<int>(codes.size()), 200);
  manage_->setDevicesVideoLevel(codes.data(), static_cast<int>(codes.size()), large ? 1 : 2);
}

void CaptureManager::Play(std::int64_t userId, const std::vector<std::string>& pads, bool large) {
  if (pads.empty()) return;
  Start(userId, pads, large);
  {
    std::lock_guard<std::mutex> lock(lock_);
    if (padList_.empty()) padList_ = pads;
  }
  Apply(large);
}

void CaptureManager::Update(std::int64_t userId, const std::vector<std::string>& pads, bool large) {
  if (!manage_) return Play(userId, pads, large);
  const std::vector<std::string> old = PadList();
  std::vector<std::string> gone, added;
  for (const auto& p : old)
    if (std::find(pads.begin(), pads.end(), p) == pads.end()) gone.push_back(p);
  for (const auto& p : pads)
    if (std::find(old.begin(), old.end(), p) == old.end()) added.push_back(p);
  if (!gone.empty()) {
    auto codes = sync_play::CodePointers(gone);
    manage_->removeDevices(codes.data(), static_cast<int>(codes.size()));
  }
  if (!added.empty()) Start(userId, added, large);
  {
    std::lock_guard<std::mutex> lock(lock_);
    padList_ = pads;
  }
  Apply(large);
}

void CaptureManager::RemovePad(const std::string& padCode) {
  std::lock_guard<std::mutex> lock(lock_);
  padList_.erase(std::remove(padList_.begin(), padList_.end(), padCode), padList_.end());
}

bool CaptureManager::Has(const std::string& padCode) {
  std::lock_guard<std::mutex> lock(lock_);
  return std::find(padList_.begin(), padList_.end(), padCode) != padList_.end();
}

std::vector<std::string> CaptureManager::PadList() {
  std::lock_guard<std::mutex> lock(lock_);
  return padList_;
}
