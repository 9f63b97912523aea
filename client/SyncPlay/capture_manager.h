// Preview streams of the pads the device list shows, in a group manager of
// their own; frames go to the preview frame store.
#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "SyncPlay/play_listener.h"
#include "qvplay/manage.h"

class CaptureManager {
 public:
  CaptureManager() = default;
  ~CaptureManager();

  void Play(std::int64_t userId, const std::vector<std::string>& pads, bool large);
  // Stops the pads no longer listed, starts the new ones.
  void Update(std::int64_t userId, const std::vector<std::string>& pads, bool large);
  void RemovePad(const std::string& padCode);
  bool Has(const std::string& padCode);
  std::vector<std::string> PadList();
  int GroupCount() const { return groupCount_; }
  void StopAll();

 private:
  void Start(std::int64_t userId, const std::vector<std::string>& pads, bool large);
  void Apply(bool large);

  std::unique_ptr<QvCoreSDKManage> manage_;
  std::vector<std::unique_ptr<PlayListener>> listeners_;
  std::mutex lock_;
  std::vector<std::string> padList_;
  int groupCount_ = 0;
};
