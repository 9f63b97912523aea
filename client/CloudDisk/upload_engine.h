// The cloud disk's upload engine: a queue of local files sent one at a time on a worker thread. A file
// the service already holds finishes at once; others go in parts, resuming at the first part the
// service lacks, so an upload goes on after the client was closed or the network dropped. Items are
// saved in the user's record folder after every change.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "CloudDisk/upload_item.h"
#include "CloudDisk/upload_records.h"

class HttpUploadRequest;

namespace cloud {

// Failure codes handed to UploadEvents::OnFailed.
inline constexpr int kFailNoServer = -1;
inline constexpr int kFailNoRoom = -2;
inline constexpr int kFailChunks = -4;
inline constexpr int kFailRequests = -5;
inline constexpr int kFailLocalFile = -6;

// Called on the engine's worker thread; a window hands them on by posting.
class UploadEvents {
 public:
  virtual ~UploadEvents() = default;
  virtual void OnProgress(int64_t /*id*/, int /*percent*/, int64_t /*bytesPerSecond*/) {}
  virtual void OnFinished(const UploadItem& /*item*/) {}
  virtual void OnFailed(int64_t /*id*/, int /*code*/) {}
  virtual void OnPartSent(int64_t /*id*/, int64_t /*partNumber*/) {}
  // The item's file was read: its digests are known, an app package carries its label as its name.
  virtual void OnChecked(const UploadItem& /*item*/) {}
  // The item was dropped: its bytes are those of another unfinished item, which stays.
  virtual void OnDropped(int64_t /*id*/, int64_t /*sameAs*/) {}
};

class UploadEngine {
 public:
  struct Options {
    std::string recordsFolder;
    int64_t chunkSize = 10311680;
    int64_t maxSendSpeed = 31457280;  // bytes per second per part; 0: no cap
    int retryDelayMs = 1000;
    int tries = 3;
  };

  UploadEngine(Options options, UploadEvents* events);
  ~UploadEngine();
  UploadEngine(const UploadEngine&) = delete;
  UploadEngine& operator=(const UploadEngine&) = delete;

  // Ends the worker after its current step; an item in progress stays queued in its record.
  void Stop();

  // Queues a local file at once; the worker takes its digests (and an app package's label and package
  // name) before it asks the service. The same path still unfinished gets its item back, queued again
  // and read again. -1 when the file cannot be read or is empty.
  int64_t Add(const std::string& localPath, const std::string& packageName = "");
  // Pause stops an item (its part in flight is cut); Continue queues a paused, failed or missing one
  // again; Delete removes it here and, once it has one, its upload on the service.
  bool Pause(int64_t id);
  bool Continue(int64_t id);
  bool Delete(int64_t id);
  // Forgets the finished items of a file the cloud disk no longer holds (lower-case MD5); their count.
  int ForgetFinished(const std::string& md5);

  std::vector<UploadItem> Items() const;
  std::optional<UploadItem> Item(int64_t id) const;

 private:
  enum class Interrupt { kNone, kPause, kDelete };
  struct Plan {
    int64_t uploadId = 0;
    int64_t chunkSize = 0;
    int64_t chunkNum = 0;
    std::string objectName;
    std::string ossUploadId;
    std::vector<int64_t> held;
  };
  enum class Step { kOk, kFinished, kFailed, kInterrupted, kDropped };

  void Run();
  void Process(int64_t id);
  void RunDeletions();
  Step CheckFile(UploadItem& item);
  Step ChooseServer(UploadItem& item);
  Step CheckRoom(const UploadItem& item);
  Step SpeedUpload(UploadItem& item, Plan& plan);
  Step SendParts(UploadItem& item, const Plan& plan);
  // Waits ms unless the engine stops or the current item is interrupted; false then.
  bool Rest(int ms);
  bool Interrupted() const;
  bool InterruptedLocked() const;
  void Update(const UploadItem& item);
  void Fail(UploadItem& item, UploadState state, int code);
  void EndInterrupted(UploadItem& item);

  Options options_;
  UploadEvents* events_;
  UploadRecords records_;
  mutable std::mutex mutex_;
  std::condition_variable cv_;
  std::map<int64_t, UploadItem> items_;
  std::deque<int64_t> deletions_;  // service upload ids to delete
  bool stopping_ = false;
  int64_t current_ = 0;
  Interrupt interrupt_ = Interrupt::kNone;
  HttpUploadRequest* inFlight_ = nullptr;
  std::thread worker_;
};

}  // namespace cloud
