// The process-wide queue of pads whose data is being transferred after a renewal or a lossless
// exchange: a worker ("renewal_queue") asks the service every few seconds for the progress of all
// queued pads, follows up pads whose transfer has finished, drops pads that reached a final state and
// posts each cycle's progress records to the main window (kMsgDataTransferProgress).
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <list>
#include <map>
#include <memory>
#include <mutex>
#include <string>

#include "PadStore/pad_info.h"
#include "Util/base_thread.h"

namespace Json {
class Value;
}
struct OPERATION_DATA;

// One progress row of a queued pad; the receiver of the cycle's list owns it.
struct DataTransferProgress {
  int32_t id = 0;
  int32_t state = 0;
  int64_t totalFilesByte = 0;
  int64_t transferredFilesByte = 0;
  int64_t speedByteSecond = 0;
  bool cancellable = false;
  int64_t userPadId = 0;
  int32_t seq = 0;
  int64_t padId = 0;
  int32_t spare1 = -1;
  int32_t spare2 = 0;
  std::string text;
  std::unique_ptr<PadInfo> pad = std::make_unique<PadInfo>();  // filled by the follow-up of a finished transfer
};
using DataTransferProgressList = std::list<std::unique_ptr<DataTransferProgress>>;

class RenewalQueueHelper : public BaseThread {
 public:
  static RenewalQueueHelper* Instance();
  ~RenewalQueueHelper() override;

  // Only userPadId > 0 and padId > 0 are queued; a queued key takes the new ids and text. Queuing
  // starts the worker when it is not running.
  void Add(int32_t userPadId, int64_t padId, int64_t secondId, const std::string& text);
  void Remove(int32_t userPadId);
  int64_t GetPadId(int32_t userPadId) const;
  int64_t GetSecondId(int32_t userPadId) const;
  // The queued keys above 0, ascending, joined by ",".
  std::string QueuedIds() const;
  static void PrintErrorRequest(const OPERATION_DATA* record);

  void SetPollInterval(int seconds) { pollIntervalSec_ = seconds; }
  // One cycle's poll into the list: 0, or -1 when the reply could not be read (tests call it).
  int PollProgress(DataTransferProgressList& out);
  void Shutdown();

 protected:
  void DoRun() override;

 private:
  struct Entry {
    int32_t userPadId = 0;
    int64_t padId = 0;
    int64_t secondId = 0;
    std::string text;
  };
  RenewalQueueHelper();
  int FollowUp(DataTransferProgress& record);
  int BindStatus(PadInfo& pad);
  bool SleepInterval();

  mutable std::mutex mutex_;
  std::map<int32_t, Entry> entries_;
  std::atomic<bool> stop_{false};
  std::atomic<int> pollIntervalSec_{0};
  std::mutex wakeLock_;
  std::condition_variable wake_;
};

namespace renewal {

// The main window's side: it hands each cycle's list here; the newest row of every pad is kept for
// the windows that show the transfers.
void TakeProgress(std::unique_ptr<DataTransferProgressList> list);
// The newest row of a pad (state -1 when none came).
struct LatestRow {
  int32_t state = -1;
  int64_t transferredFilesByte = 0;
  int64_t totalFilesByte = 0;
};
LatestRow Latest(int64_t userPadId);

}  // namespace renewal
