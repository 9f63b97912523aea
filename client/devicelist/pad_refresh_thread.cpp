#include "devicelist/pad_refresh_thread.h"

#include <set>
#include <vector>

#include "Log/yx_log.h"
#include "RequestRecord/operation_data.h"
#include "NetCore/result_records.h"
#include "NetCore/service_data_manage.h"
#include "devicelist/pad_center_messages.h"
#include "PadStore/pad_data_manager.h"
#include "win/clock.h"

PadRefreshThread::PadRefreshThread() : BaseThread("pad_check") {}

PadRefreshThread::~PadRefreshThread() { Shutdown(); }

PadRefreshThread& PadRefreshThread::Instance() {
  static auto* poller = new PadRefreshThread();
  return *poller;
}

void PadRefreshThread::Attach(HWND target) {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    target_ = target;
  }
  if (!IsRunning()) Start();
}

void PadRefreshThread::Detach(HWND target) {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    if (target_ != target) return;
    target_ = nullptr;
  }
  Shutdown();
}

void PadRefreshThread::AddPriorityPad(int64_t padId, int64_t groupId) {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    priority_[padId] = groupId;
  }
  wake_.notify_all();
  if (!IsRunning()) Start();
}

void PadRefreshThread::Shutdown() {
  SignalStop();
  // Taken once so a pass between its check and its wait cannot miss the wake-up.
  { std::lock_guard<std::mutex> lock(mutex_); }
  wake_.notify_all();
  Stop();
}

void PadRefreshThread::DoRun() {
  while (IsRunning()) {
    // A priority pad is asked for once: answered or not it leaves the set, so
    // a pad the service never answers cannot keep the thread from waiting.
    std::set<int64_t> priority;
    {
      std::lock_guard<std::mutex> lock(mutex_);
      for (const auto& [padId, groupId] : priority_) priority.insert(padId);
      priority_.clear();
    }
    std::map<int64_t, std::pair<int64_t, int64_t>> pads;
    PadDataManager::Instance()->CollectPadIds(pads, priority);
    if (!pads.empty()) RequestStatus(pads);
    std::unique_lock<std::mutex> lock(mutex_);
    zu::win::clock::WaitFor(lock, wake_, static_cast<std::uint64_t>(interval_) * 1000,
                            [this] { return !IsRunning() || !priority_.empty(); });
  }
}

void PadRefreshThread::RequestStatus(const std::map<int64_t, std::pair<int64_t, int64_t>>& pads) {
  std::string ids;
  for (const auto& [padId, entry] : pads) ids += (ids.empty() ? "" : ",") + std::to_string(padId);
  OPERATION_DATA record(nullptr);
  record.requestType = 194;
  record.encrypt = true;
  record.post = true;
  record.AddParam("padIds", ids);
  record.result = std::vector<PadStatusInfo>();
  ++requests_;
  const int rc = CServiceDataManage::Instance()->SyncReq(&record);
  if (rc != 0 || record.resultCode != 0 || !record.result.IsType<std::vector<PadStatusInfo>>()) {
    YXLOG(2, "pad status failed: %d %s", record.resultCode, record.message.c_str());
    return;
  }
  for (const PadStatusInfo& info : record.result.AnyCast<std::vector<PadStatusInfo>>()) {
    if (!pads.count(info.padId)) continue;
    PadStatus status{info.faultStatus, info.maintStatus, info.taskStatus, info.padState};
    if (!PadDataManager::Instance()->UpdatePadStatus(info.padId, status)) continue;
    // Posted under the lock: once Detach returns, nothing more reaches the window that left.
    std::lock_guard<std::mutex> lock(mutex_);
    if (!target_) continue;
    const WPARAM text = MakeMessageText(std::to_string(info.padId));
    if (!PostMessageW(target_, kMsgPadStateChanged, 1, static_cast<LPARAM>(text))) TakeMessageText(text);
  }
}
