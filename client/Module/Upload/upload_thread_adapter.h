// The engine that puts files on pads. A direct upload hashes a local file, asks each pad's upload server
// whether it holds it already (229) and otherwise sends it there in 1 MiB parts (230), then follows each
// pad through the upload log (231). A transfer pushes a cloud-disk file to the pads in groups of at most
// 100 (175) and follows them through the transfer log (176). A window derives from it and receives the
// per-pad reports; the engine owns its threads, queue and bookkeeping.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <thread>
#include <unordered_map>
#include <vector>

#include "Module/Upload/select_pad_info.h"
#include "Module/Upload/task_state_report.h"
#include "Util/thread_pool.h"
#include "win/types.h"

struct CloudDiskTransmissionLog;
struct UploadLogRsp;

// One queued task (a value; each pool task works on its own copy).
struct UploadQueueInfo {
  std::wstring path;  // the local file, or the cloud-disk file's name
  std::string md5;
  std::string sha;
  std::wstring padFolder;
  int taskIndex = -1;
  int64_t uploadId = -1;
  bool autoInstall = false;
  std::string idList;
  std::string batchNo;
  int kind = 0;           // 0 direct upload, 1 transfer
  int dispatchState = 0;  // 0 waiting, 11 handed to a pool, 1 paused
};

// One request whose result the log thread follows.
struct PendingLogQuery {
  int64_t padId = -1;
  int taskIndex = -1;
  std::string key;  // the upload id (direct upload) or the batch number (transfer)
  std::wstring path;
  bool autoInstall = false;
  int kind = 0;
};

class UploadThreadAdapter {
 public:
  static constexpr int kKindUpload = 0;
  static constexpr int kKindTransfer = 1;
  static constexpr int kGroupSize = 100;
  static constexpr int kLogIdsPerRequest = 200;

  // Waits of the engine; tests shorten them (they run on the layer's clock).
  struct Timing {
    int groupPauseMs = 3000;  // after each request 175
    int pollMs = 2000;        // between rounds of the log thread
  };

  // Reads the user's "UploadMode" and starts the threads.
  UploadThreadAdapter();
  explicit UploadThreadAdapter(Timing timing);
  // A derived window calls Stop in its own destructor: the threads call its overrides until then.
  virtual ~UploadThreadAdapter();
  UploadThreadAdapter(const UploadThreadAdapter&) = delete;
  UploadThreadAdapter& operator=(const UploadThreadAdapter&) = delete;

  // On the caller's thread, once per task before it is queued.
  virtual void AddQueueItem(const std::wstring& path, int taskIndex, int padCount) = 0;
  // On any engine thread; the window copies what it keeps (it posts a copy to its own thread).
  virtual int UploadTaskState(const TaskStateReport& report) = 0;
  // The window that receives kMsgPadTransferProgress; none by default.
  virtual HWND GetNotifyWindow();

  // UI thread only. Tasks queued later take a copy of these pads; queued tasks keep theirs.
  void SetPads(const std::vector<SelectPadInfo>& pads);
  // One direct upload per file; nothing without target pads. Auto install holds for app packages only.
  void AddUploadTasks(const std::vector<std::wstring>& files, const std::wstring& padFolder, bool autoInstall);
  // One transfer per name, all of the cloud file ids in idList; nothing without target pads.
  void AddTransferTasks(const std::vector<std::wstring>& names, const std::string& idList, bool autoInstall);

  void Pause(int taskIndex);
  void Resume(int taskIndex);
  // Stops the task and forgets it with its log queries: it is no longer run nor followed.
  void Delete(int taskIndex);
  // Forgets a task whose pads are all final.
  void Remove(int taskIndex);

  // True when neither pool holds a waiting task (running ones do not count).
  bool IsIdle();
  // Ends all work; idempotent.
  void Stop();

  // "apk", "xapk" or "aab" after the last "." of the name, in any case.
  static bool IsAppPackage(const std::wstring& name);
  // Refused pads of a reply of 175 ("data" -> "failPadIds", entries of 0 or more).
  static std::vector<int64_t> FailPadIds(const std::string& replyBody);
  static int CountFailPads(const std::string& replyBody);

 protected:
  // The tasks the log thread still follows (for the windows' and tests' checks).
  bool IsFollowed(int taskIndex) const;

 private:
  void Start();
  void ThreadInitTask();
  void ReqLogThread();
  int TransferToPads(UploadQueueInfo task, std::shared_ptr<std::atomic<bool>> cancel);
  int UploadToPads(UploadQueueInfo task, std::shared_ptr<std::atomic<bool>> cancel);
  void ResumeUpload(const UploadQueueInfo& task, const SelectPadInfo& pad, std::atomic<bool>* cancel);
  void ReqUploadLog(const std::map<int, std::vector<PendingLogQuery>>& queries);
  void ReqTranLog(const std::map<int, std::vector<PendingLogQuery>>& queries);
  void ReqTranLogFunc(int taskIndex, const std::string& batchNo);
  void UpdateLogState(const std::vector<UploadLogRsp>& records);
  void UpdatePadState(int taskIndex, int64_t padId, int state);
  // Under the log-query lock: records the state last reported for a pad; false when it is unchanged, so a
  // pad's state is handed on once however often the log repeats it.
  bool ChangedState(int taskIndex, int64_t padId, int state);
  void ForgetLogQueries(int taskIndex);
  TaskStateReport FillReport(const UploadQueueInfo& task, const SelectPadInfo& pad) const;
  void Report(TaskStateReport report, int state, const std::string& message = std::string(), int failed = 0);
  bool Rest(int ms);  // false when the engine stops meanwhile
  std::shared_ptr<std::atomic<bool>> CancelFlag(int taskIndex);

  Timing timing_;
  std::vector<SelectPadInfo> targetPads_;  // UI thread only

  std::mutex queueLock_;
  std::condition_variable queueCv_;
  std::vector<UploadQueueInfo> queue_;

  mutable std::mutex logQueryLock_;
  std::map<int, std::vector<PendingLogQuery>> logQueries_;
  std::map<int, std::map<std::string, int64_t>> expectedPads_;  // task -> batch number -> pads accepted
  // Batches whose groups are still being sent: their log is followed on even when every pad sent so far
  // is final.
  std::set<std::pair<int, std::string>> sendingBatches_;
  std::map<int, std::map<int64_t, int>> lastStates_;  // task -> pad id -> state reported

  std::mutex taskPadsLock_;
  std::map<int, std::vector<SelectPadInfo>> taskPads_;

  std::mutex cancelLock_;
  // Shared with the running pool task, so a flag outlives a deleted task's entry.
  std::unordered_map<int, std::shared_ptr<std::atomic<bool>>> cancelFlags_;

  std::atomic<int> nextTaskIndex_{0};
  std::atomic<bool> stop_{false};
  std::mutex restLock_;
  std::condition_variable restCv_;
  std::mutex stopLock_;
  bool stopped_ = false;

  CThreadPool uploadPool_;
  CThreadPool transferPool_;
  std::thread dispatcher_;
  std::thread logThread_;
};
