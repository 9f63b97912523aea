#include "Module/Upload/upload_thread_adapter.h"

#include <json/json.h>

#include <algorithm>
#include <cwctype>
#include <optional>
#include <set>

#include "CloudDisk/file_digests.h"
#include "Log/yx_log.h"
#include "NetCore/data_manager.h"
#include "NetCore/result_records.h"
#include "NetCore/service_data_manage.h"
#include "RequestRecord/operation_data.h"
#include "RequestRecord/request_types.h"
#include "Util/base_thread.h"
#include "Util/http_transfer.h"
#include "Util/json_read.h"
#include "Util/json_text.h"
#include "Util/os_seam.h"
#include "Util/path.h"
#include "Util/string_util.h"
#include "Util/text_convert.h"
#include "Util/time_stamps.h"
#include "Util/window_messages.h"
#include "win/clock.h"
#include "win/windows.h"

namespace {

constexpr int kCodeGroupRefused = 130003;
constexpr int kCodeUploadCancelled = 1106026;
constexpr int kUploadCodeHeld = 0;
constexpr int kUploadCodeSend = 230001;

std::string UserIdText() { return std::to_string(CDataManager::Instance()->CopyUserRecord().userId); }

// The upload log's "uploadStatus" as an item state; 0 for a text the service should not send.
int UploadLogState(const std::string& status) {
  static const std::map<std::string, int> kStates = {
      {"10", kPadServerWaiting}, {"11", kPadUploading}, {"18", kPadUploaded},   {"19", kPadUploadFailed},
      {"20", kPadSyncing},       {"28", kPadArrived},   {"29", kPadSyncFailed}, {"30", kPadInstalling},
      {"38", kPadInstalled},     {"39", kPadFailed},
  };
  auto it = kStates.find(status);
  return it == kStates.end() ? 0 : it->second;
}

// The transfer log's numeric "uploadStatus" as an item state; 0 for an unknown one.
int TransferLogState(int status) {
  switch (status) {
    case 1: return kPadInstalled;
    case 2: return kPadFailed;
    case 3: return kPadUnderWay;
    default: return 0;
  }
}

// The reply's data object, plain or decrypted in place.
const Json::Value& ReplyData(const Json::Value& root) {
  const Json::Value& data = util::json::Member(root, "data");
  return data.isNull() ? util::json::Member(root, "response") : data;
}

std::string WithCode(const std::string& message, int code) { return message + " errcode:" + std::to_string(code); }

}  // namespace

UploadThreadAdapter::UploadThreadAdapter() : UploadThreadAdapter(Timing{}) {}

UploadThreadAdapter::UploadThreadAdapter(Timing timing) : timing_(timing) { Start(); }

UploadThreadAdapter::~UploadThreadAdapter() { Stop(); }

HWND UploadThreadAdapter::GetNotifyWindow() { return nullptr; }

void UploadThreadAdapter::Start() {
  const std::string ini = util::Path::Instance()->GetSystemIniPath();
  const int mode = ini.empty() ? -1 : util::os::IniGetInt(ini, "System Settings", "UploadMode", -1);
  uploadPool_.SetName("m_pThreadUpload");
  uploadPool_.init(mode >= 1 ? 1 : 5);
  transferPool_.SetName("m_pThreadInstall");
  transferPool_.init(1);
  dispatcher_ = std::thread([this] { ThreadInitTask(); });
  NameStdThread(&dispatcher_, "ThreadInitUploadTask");
  logThread_ = std::thread([this] { ReqLogThread(); });
  NameStdThread(&logThread_, "m_pThreadReqLog");
}

void UploadThreadAdapter::Stop() {
  {
    std::lock_guard lock(stopLock_);
    if (stopped_) return;
    stopped_ = true;
  }
  stop_ = true;
  {
    std::lock_guard lock(cancelLock_);
    for (auto& [index, flag] : cancelFlags_) flag->store(true);
  }
  {
    std::lock_guard lock(queueLock_);
    queueCv_.notify_all();
  }
  {
    std::lock_guard lock(restLock_);
    restCv_.notify_all();
  }
  if (dispatcher_.joinable()) dispatcher_.join();
  if (logThread_.joinable()) logThread_.join();
  uploadPool_.Stop();
  transferPool_.Stop();
}

bool UploadThreadAdapter::Rest(int ms) {
  std::unique_lock lock(restLock_);
  return !zu::win::clock::WaitFor(lock, restCv_, static_cast<std::uint64_t>(std::max(ms, 0)),
                                  [this] { return stop_.load(); });
}

void UploadThreadAdapter::SetPads(const std::vector<SelectPadInfo>& pads) { targetPads_ = pads; }

bool UploadThreadAdapter::IsAppPackage(const std::wstring& name) {
  const size_t dot = name.rfind(L'.');
  if (dot == std::wstring::npos || dot + 1 == name.size()) return false;
  std::wstring ext = name.substr(dot + 1);
  for (auto& c : ext) c = static_cast<wchar_t>(std::towlower(c));
  return ext == L"apk" || ext == L"xapk" || ext == L"aab";
}

void UploadThreadAdapter::AddUploadTasks(const std::vector<std::wstring>& files, const std::wstring& padFolder,
                                         bool autoInstall) {
  if (targetPads_.empty() || files.empty()) return;
  for (const auto& file : files) {
    const int index = nextTaskIndex_.load();
    AddQueueItem(file, index, static_cast<int>(targetPads_.size()));
    UploadQueueInfo task;
    task.path = file;
    task.taskIndex = index;
    task.padFolder = padFolder;
    task.autoInstall = autoInstall && IsAppPackage(file);
    task.kind = kKindUpload;
    {
      std::lock_guard lock(cancelLock_);
      cancelFlags_[index] = std::make_shared<std::atomic<bool>>(false);
    }
    {
      std::lock_guard lock(taskPadsLock_);
      taskPads_[index] = targetPads_;
    }
    std::lock_guard lock(queueLock_);
    queue_.push_back(task);
    ++nextTaskIndex_;
  }
  std::lock_guard lock(queueLock_);
  queueCv_.notify_all();
}

void UploadThreadAdapter::AddTransferTasks(const std::vector<std::wstring>& names, const std::string& idList,
                                           bool autoInstall) {
  if (targetPads_.empty() || names.empty()) return;
  for (const auto& name : names) {
    const int index = nextTaskIndex_.load();
    AddQueueItem(name, index, static_cast<int>(targetPads_.size()));
    UploadQueueInfo task;
    task.path = name;
    task.taskIndex = index;
    task.idList = idList;
    task.autoInstall = autoInstall;
    task.batchNo = CommonUtil::MakePanBatchNo();
    task.kind = kKindTransfer;
    {
      std::lock_guard lock(cancelLock_);
      cancelFlags_[index] = std::make_shared<std::atomic<bool>>(false);
    }
    {
      std::lock_guard lock(taskPadsLock_);
      taskPads_[index] = targetPads_;
    }
    std::lock_guard lock(queueLock_);
    queue_.push_back(task);
    ++nextTaskIndex_;
  }
  std::lock_guard lock(queueLock_);
  queueCv_.notify_all();
}

std::shared_ptr<std::atomic<bool>> UploadThreadAdapter::CancelFlag(int taskIndex) {
  std::lock_guard lock(cancelLock_);
  auto it = cancelFlags_.find(taskIndex);
  return it == cancelFlags_.end() ? nullptr : it->second;
}

void UploadThreadAdapter::ThreadInitTask() {
  while (!stop_) {
    UploadQueueInfo task;
    {
      std::unique_lock lock(queueLock_);
      auto waiting = [this] {
        return std::find_if(queue_.begin(), queue_.end(), [](const auto& t) { return t.dispatchState == 0; });
      };
      queueCv_.wait(lock, [&] { return stop_ || waiting() != queue_.end(); });
      if (stop_) return;
      auto it = waiting();
      it->dispatchState = 11;
      task = *it;
    }
    auto cancel = CancelFlag(task.taskIndex);
    if (!cancel) {
      YXLOG(3, "file:%s  taskIndex:%d", W2U(task.path).c_str(), task.taskIndex);
      continue;
    }
    YXLOG(1, "=====taskId:%d  addtask:%s", task.taskIndex, W2U(task.path).c_str());
    if (task.kind == kKindUpload)
      uploadPool_.AddTask([this, task, cancel] { UploadToPads(task, cancel); });
    else
      transferPool_.AddTask([this, task, cancel] { TransferToPads(task, cancel); });
  }
}

TaskStateReport UploadThreadAdapter::FillReport(const UploadQueueInfo& task, const SelectPadInfo& pad) const {
  TaskStateReport r;
  r.taskIndex = task.taskIndex;
  r.path = task.path;
  r.padId = pad.padId;
  r.padName = pad.padName;
  r.autoInstall = task.autoInstall;
  return r;
}

void UploadThreadAdapter::Report(TaskStateReport report, int state, const std::string& message, int failed) {
  report.state = state;
  report.message = message;
  report.failedPadCount = failed;
  UploadTaskState(report);
}

std::vector<int64_t> UploadThreadAdapter::FailPadIds(const std::string& replyBody) {
  std::vector<int64_t> ids;
  Json::Value root;
  if (!util::ParseJson(replyBody, root)) return ids;
  const Json::Value& list = util::json::Member(ReplyData(root), "failPadIds");
  if (!list.isArray()) return ids;
  for (const auto& e : list) {
    const int64_t id = util::json::Int64OrTextOf(e, -1);
    if (id >= 0) ids.push_back(id);
  }
  return ids;
}

int UploadThreadAdapter::CountFailPads(const std::string& replyBody) {
  return static_cast<int>(FailPadIds(replyBody).size());
}

int UploadThreadAdapter::TransferToPads(UploadQueueInfo task, std::shared_ptr<std::atomic<bool>> cancel) {
  std::vector<SelectPadInfo> pads;
  {
    std::lock_guard lock(taskPadsLock_);
    auto it = taskPads_.find(task.taskIndex);
    if (it == taskPads_.end() || it->second.empty()) return -1;
    pads = it->second;
  }
  // One batch number for the run: the transfer log then lists every group's pads together.
  task.batchNo = CommonUtil::MakePanBatchNo();
  const std::pair<int, std::string> sending{task.taskIndex, task.batchNo};
  {
    std::lock_guard lock(logQueryLock_);
    sendingBatches_.insert(sending);
  }
  bool followed = false;
  for (size_t first = 0; first < pads.size(); first += kGroupSize) {
    const size_t end = std::min(pads.size(), first + kGroupSize);
    if (cancel->load()) {
      for (size_t i = first; i < pads.size(); ++i) Report(FillReport(task, pads[i]), kPadStopped);
      break;
    }
    std::string ids;
    for (size_t i = first; i < end; ++i) {
      Report(FillReport(task, pads[i]), kPadStarted);
      ids += (ids.empty() ? "" : ",") + std::to_string(pads[i].padId);
    }
    OPERATION_DATA r(nullptr);
    r.requestType = kReqPadTransmission;
    r.AddParam("padIds", ids);
    r.AddParam("idList", task.idList);
    r.AddParam("batchNo", task.batchNo);
    r.AddParam("padPath", "");
    r.AddParam("autoInstall", task.autoInstall ? "1" : "0");
    const int code = CServiceDataManage::Instance()->SyncReq(&r);
    if (code == 0) {
      const std::vector<int64_t> refusedIds = FailPadIds(r.response);
      const std::set<int64_t> refused(refusedIds.begin(), refusedIds.end());
      size_t accepted = 0;
      for (size_t i = first; i < end; ++i) {
        if (refused.count(pads[i].padId)) {
          Report(FillReport(task, pads[i]), kPadFailed, r.message);
        } else {
          ++accepted;
          Report(FillReport(task, pads[i]), kPadUnderWay, std::string(), static_cast<int>(refused.size()));
        }
      }
      if (accepted > 0) {
        std::lock_guard lock(logQueryLock_);
        if (!followed) {
          PendingLogQuery q;
          q.taskIndex = task.taskIndex;
          q.key = task.batchNo;
          q.path = task.path;
          q.autoInstall = task.autoInstall;
          q.kind = kKindTransfer;
          logQueries_[task.taskIndex].push_back(q);
          followed = true;
        }
        expectedPads_[task.taskIndex][task.batchNo] += static_cast<int64_t>(accepted);
      }
    } else {
      // A refusal (130003) or any other failure: no pad of the group gets the file.
      const std::string message = code == kCodeGroupRefused ? r.message : WithCode(r.message, code);
      for (size_t i = first; i < end; ++i) Report(FillReport(task, pads[i]), kPadFailed, message);
    }
    if (end < pads.size() && !Rest(timing_.groupPauseMs)) break;
  }
  std::lock_guard lock(logQueryLock_);
  sendingBatches_.erase(sending);
  return 0;
}

int UploadThreadAdapter::UploadToPads(UploadQueueInfo task, std::shared_ptr<std::atomic<bool>> cancel) {
  std::vector<SelectPadInfo> pads;
  {
    std::lock_guard lock(taskPadsLock_);
    auto it = taskPads_.find(task.taskIndex);
    if (it == taskPads_.end() || it->second.empty()) return -1;
    pads = it->second;
  }
  util::TransferShareScope share;  // the parts of every pad of the task share connections
  for (const auto& pad : pads) Report(FillReport(task, pad), kPadStarted);
  const auto digests = cloud::DigestFile(util::os::NativePath(W2U(task.path)));
  if (!digests || digests->size <= 0) {
    for (const auto& pad : pads) Report(FillReport(task, pad), kPadUploadFailed, "file read error");
    return 0;
  }
  task.md5 = digests->md5;
  task.sha = digests->sha1;
  for (const auto& pad : pads)
    if (pad.itemState <= kPadUploading) Report(FillReport(task, pad), kPadUploading);
  const std::string fileName = W2U(util::StringU::GetFileName(task.path));
  for (size_t i = 0; i < pads.size(); ++i) {
    const SelectPadInfo& pad = pads[i];
    if (cancel->load()) {
      // Every pad not yet served stops here, so none is left showing an upload under way.
      for (size_t k = i; k < pads.size(); ++k)
        if (pads[k].itemState <= kPadUploading) Report(FillReport(task, pads[k]), kPadStopped);
      break;
    }
    if (pad.itemState > kPadUploading) continue;
    OPERATION_DATA r(nullptr);
    r.requestType = kReqSpeedUpload;
    r.AddParam("padId", std::to_string(pad.padId));
    r.AddParam("fileName", fileName);
    r.AddParam("md5", task.md5);
    r.AddParam("sha", task.sha);
    r.AddParam("idcCode", pad.idcCode);
    r.AddParam("padPath", W2U(task.padFolder));
    r.AddParam("autoInstall", task.autoInstall ? "1" : "0");
    r.result = SpeedUploadInfo();
    const int code = CServiceDataManage::Instance()->SyncReq(&r);
    if (code != 0) {
      Report(FillReport(task, pad), kPadUploadFailed, r.message);
      continue;
    }
    const auto info = r.result.IsType<SpeedUploadInfo>() ? r.result.AnyCast<SpeedUploadInfo>() : SpeedUploadInfo();
    if (info.uploadCode == kUploadCodeHeld) {
      Report(FillReport(task, pad), task.autoInstall ? kPadInstalled : kPadArrived);
    } else if (info.uploadCode == kUploadCodeSend) {
      task.uploadId = info.uploadId;
      Report(FillReport(task, pad), kPadUploading);
      ResumeUpload(task, pad, cancel.get());
    } else {
      Report(FillReport(task, pad), kPadUploadFailed, WithCode(r.message, info.uploadCode));
    }
  }
  return 0;
}

void UploadThreadAdapter::ResumeUpload(const UploadQueueInfo& task, const SelectPadInfo& pad,
                                       std::atomic<bool>* cancel) {
  if (cancel->load()) {
    Report(FillReport(task, pad), kPadStopped);
    return;
  }
  OPERATION_DATA r(GetNotifyWindow());
  r.requestType = kReqResumeUpload;
  r.AddParam("uploadId", std::to_string(task.uploadId));
  r.AddParam("padId", std::to_string(pad.padId));
  r.AddParam("fileName", W2U(util::StringU::GetFileName(task.path)));
  r.AddParam("md5", task.md5);
  r.AddParam("sha", task.sha);
  r.AddParam("idcCode", pad.idcCode);
  r.AddParam("padPath", W2U(task.padFolder));
  r.AddParam("userId", UserIdText());
  r.AddParam("autoInstall", task.autoInstall ? "1" : "0");
  r.baseUrl = pad.uploadServer;
  r.wideText = task.path;
  r.ctx[0] = task.taskIndex;
  r.result = cancel;
  r.callback = [](OPERATION_DATA* rec) {
    if (!rec->hwnd || !IsWindow(rec->hwnd)) return;
    auto* progress = new UploadProgress{rec->percent, static_cast<int64_t>(rec->speed)};
    if (!PostMessageW(rec->hwnd, kMsgPadTransferProgress, static_cast<WPARAM>(rec->ctx[0]),
                      reinterpret_cast<LPARAM>(progress)))
      delete progress;
  };
  const int code = CServiceDataManage::Instance()->UploadFile(&r);
  if (code == 0) {
    PendingLogQuery q;
    q.padId = pad.padId;
    q.taskIndex = task.taskIndex;
    q.key = std::to_string(task.uploadId);
    q.path = task.path;
    q.autoInstall = task.autoInstall;
    q.kind = kKindUpload;
    std::lock_guard lock(logQueryLock_);
    logQueries_[task.taskIndex].push_back(q);
  } else if (code == kCodeUploadCancelled) {
    Report(FillReport(task, pad), kPadStopped);
  } else {
    Report(FillReport(task, pad), kPadUploadFailed, WithCode(r.message, code));
  }
}

void UploadThreadAdapter::ReqLogThread() {
  while (!stop_) {
    std::map<int, std::vector<PendingLogQuery>> copy;
    {
      std::lock_guard lock(logQueryLock_);
      copy = logQueries_;
    }
    if (!copy.empty()) {
      ReqUploadLog(copy);
      ReqTranLog(copy);
    }
    if (!Rest(timing_.pollMs)) return;
  }
}

void UploadThreadAdapter::ReqUploadLog(const std::map<int, std::vector<PendingLogQuery>>& queries) {
  auto ask = [this](const std::string& ids) {
    OPERATION_DATA r(nullptr);
    r.requestType = kReqUploadLogList;
    r.AddParam("uploadIds", ids);
    r.AddParam("page", "1");
    r.AddParam("rows", std::to_string(kLogIdsPerRequest));
    r.AddParam("userId", UserIdText());
    r.result = std::vector<UploadLogRsp>();
    if (CServiceDataManage::Instance()->SyncReq(&r) != 0) {
      YXLOG(3, "%s", r.response.c_str());
      return;
    }
    if (r.result.IsType<std::vector<UploadLogRsp>>()) UpdateLogState(r.result.AnyCast<std::vector<UploadLogRsp>>());
  };
  for (const auto& [index, list] : queries) {
    if (list.empty() || list.front().kind != kKindUpload) continue;
    std::string ids;
    int count = 0;
    for (const auto& q : list) {
      if (stop_) return;
      ids += (ids.empty() ? "" : ",") + q.key;
      if (++count == kLogIdsPerRequest) {
        ask(ids);
        ids.clear();
        count = 0;
      }
    }
    if (!ids.empty()) ask(ids);
  }
}

void UploadThreadAdapter::UpdatePadState(int taskIndex, int64_t padId, int state) {
  std::lock_guard lock(taskPadsLock_);
  auto it = taskPads_.find(taskIndex);
  if (it == taskPads_.end()) return;
  for (auto& pad : it->second)
    if (pad.padId == padId) pad.itemState = state;
}

bool UploadThreadAdapter::ChangedState(int taskIndex, int64_t padId, int state) {
  auto& last = lastStates_[taskIndex][padId];
  if (last == state) return false;
  last = state;
  return true;
}

void UploadThreadAdapter::UpdateLogState(const std::vector<UploadLogRsp>& records) {
  for (const auto& rec : records) {
    std::optional<PendingLogQuery> found;
    int state = 0;
    bool changed = false;
    {
      std::lock_guard lock(logQueryLock_);
      for (auto& [index, list] : logQueries_) {
        auto it = std::find_if(list.begin(), list.end(), [&](const PendingLogQuery& q) {
          return q.kind == kKindUpload && util::json::Int64OrTextOf(Json::Value(q.key), -1) == rec.uploadId;
        });
        if (it == list.end()) continue;
        found = *it;
        state = UploadLogState(rec.uploadStatus);
        if (state != 0) {
          UpdatePadState(index, rec.padId, state);
          if (IsFinalPadState(state, it->autoInstall)) list.erase(it);
        }
        changed = ChangedState(index, rec.padId, state == 0 ? kPadUploading : state);
        break;
      }
    }
    if (!found || rec.uploadStatus.empty()) continue;
    if (state == 0) {
      YXLOG(3, "%s %lld upload state err:%s", rec.fileName.c_str(), static_cast<long long>(rec.padId),
            rec.uploadStatus.c_str());
      state = kPadUploading;
    }
    if (!changed) continue;
    TaskStateReport r;
    r.taskIndex = found->taskIndex;
    r.padId = rec.padId;
    r.path = found->path;
    r.autoInstall = found->autoInstall;
    r.state = state;
    UploadTaskState(r);
  }
}

void UploadThreadAdapter::ReqTranLog(const std::map<int, std::vector<PendingLogQuery>>& queries) {
  for (const auto& [index, list] : queries) {
    if (stop_) return;
    if (list.empty() || list.front().kind != kKindTransfer) continue;
    ReqTranLogFunc(index, list.front().key);
  }
}

void UploadThreadAdapter::ReqTranLogFunc(int taskIndex, const std::string& batchNo) {
  // Every page of the batch is read in one round; the task stops being followed only when all of its
  // pads' items, on every page, are final.
  int64_t finals = 0;
  int64_t totalCount = 0;
  for (int64_t page = 1;; ++page) {
    if (stop_) return;
    OPERATION_DATA r(nullptr);
    r.requestType = kReqPadTransmissionLog;
    r.AddParam("batchNo", batchNo);
    r.AddParam("pageSize", "100");
    r.AddParam("pageNo", std::to_string(page));
    r.AddParam("uploadStatusList", "1,2,3");
    r.AddParam("userId", UserIdText());
    r.result = CloudDiskTransmissionLog();
    if (CServiceDataManage::Instance()->SyncReq(&r) != 0 || !r.result.IsType<CloudDiskTransmissionLog>()) {
      YXLOG(3, "%s", r.response.c_str());
      return;
    }
    CloudDiskTransmissionLog log = r.result.AnyCast<CloudDiskTransmissionLog>();
    log.batchNo = batchNo;
    totalCount = log.totalCount;
    for (const auto& item : log.pageData) {
      int state = TransferLogState(item.uploadStatus);
      if (state == kPadInstalled || state == kPadFailed) ++finals;
      bool changed = false;
      {
        std::lock_guard lock(logQueryLock_);
        if (!logQueries_.count(taskIndex)) return;  // deleted or removed meanwhile
        changed = ChangedState(taskIndex, item.padId, state == 0 ? kPadUploading : state);
      }
      if (state == 0) {
        YXLOG(3, "%s %lld upload state err:%d", item.fileName.c_str(), static_cast<long long>(item.padId),
              item.uploadStatus);
        state = kPadUploading;
      }
      if (!changed) continue;
      TaskStateReport rep;
      rep.taskIndex = taskIndex;
      rep.padId = item.padId;
      rep.padName = item.padCode;
      rep.fileSize = item.fileSize;
      rep.finishTime = item.finishTime;
      rep.path = Utf8ToWide(item.fileName);
      rep.uploadId = item.uploadId;
      rep.autoInstall = true;
      rep.state = state;
      UploadTaskState(rep);
    }
    if (log.pageData.empty() || page >= log.totalPage) break;
  }
  std::lock_guard lock(logQueryLock_);
  auto it = logQueries_.find(taskIndex);
  if (it == logQueries_.end()) return;
  const int64_t want = expectedPads_[taskIndex][batchNo];
  if (totalCount <= 0 || finals < totalCount || totalCount < want || sendingBatches_.count({taskIndex, batchNo}))
    return;
  auto& list = it->second;
  list.erase(std::remove_if(list.begin(), list.end(), [&](const PendingLogQuery& q) { return q.key == batchNo; }),
             list.end());
  if (list.empty()) logQueries_.erase(it);
}

void UploadThreadAdapter::Pause(int taskIndex) {
  std::lock_guard lock(queueLock_);
  auto it = std::find_if(queue_.begin(), queue_.end(), [&](const auto& t) { return t.taskIndex == taskIndex; });
  if (it == queue_.end()) return;
  it->dispatchState = 1;
  {
    std::lock_guard cancelGuard(cancelLock_);
    auto flag = cancelFlags_.find(taskIndex);
    if (flag != cancelFlags_.end()) flag->second->store(true);
  }
  queueCv_.notify_all();
}

void UploadThreadAdapter::Resume(int taskIndex) {
  std::lock_guard lock(queueLock_);
  auto it = std::find_if(queue_.begin(), queue_.end(), [&](const auto& t) { return t.taskIndex == taskIndex; });
  if (it == queue_.end() || it->dispatchState != 1) return;
  it->dispatchState = 0;
  {
    // A fresh flag: the paused run, still ending, keeps its own set one and cannot run on beside the new run.
    std::lock_guard cancelGuard(cancelLock_);
    cancelFlags_[taskIndex] = std::make_shared<std::atomic<bool>>(false);
  }
  queueCv_.notify_all();
}

void UploadThreadAdapter::Delete(int taskIndex) {
  {
    std::lock_guard lock(queueLock_);
    {
      std::lock_guard cancelGuard(cancelLock_);
      auto flag = cancelFlags_.find(taskIndex);
      if (flag != cancelFlags_.end()) {
        flag->second->store(true);
        cancelFlags_.erase(flag);
      }
    }
    {
      std::lock_guard padsGuard(taskPadsLock_);
      taskPads_.erase(taskIndex);
    }
    queue_.erase(std::remove_if(queue_.begin(), queue_.end(), [&](const auto& t) { return t.taskIndex == taskIndex; }),
                 queue_.end());
    queueCv_.notify_all();
  }
  ForgetLogQueries(taskIndex);
}

void UploadThreadAdapter::Remove(int taskIndex) {
  {
    std::lock_guard lock(cancelLock_);
    cancelFlags_.erase(taskIndex);
  }
  {
    std::lock_guard lock(queueLock_);
    queue_.erase(std::remove_if(queue_.begin(), queue_.end(), [&](const auto& t) { return t.taskIndex == taskIndex; }),
                 queue_.end());
  }
  {
    std::lock_guard lock(taskPadsLock_);
    taskPads_.erase(taskIndex);
  }
  ForgetLogQueries(taskIndex);
}

void UploadThreadAdapter::ForgetLogQueries(int taskIndex) {
  std::lock_guard lock(logQueryLock_);
  logQueries_.erase(taskIndex);
  expectedPads_.erase(taskIndex);
  lastStates_.erase(taskIndex);
}

bool UploadThreadAdapter::IsFollowed(int taskIndex) const {
  std::lock_guard lock(logQueryLock_);
  auto it = logQueries_.find(taskIndex);
  return it != logQueries_.end() && !it->second.empty();
}

bool UploadThreadAdapter::IsIdle() { return uploadPool_.IsQueueEmpty() && transferPool_.IsQueueEmpty(); }
