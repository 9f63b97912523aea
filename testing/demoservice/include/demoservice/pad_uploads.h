// Files on their way to pads: uploads straight to a pad's upload server (229, 230, followed by 231) and
// pushes of cloud-disk files (175, followed by 176). A finished file is handed to the pad (the pad
// simulator stores it); its state then moves on the desk's clock: uploaded, syncing, arrived or
// installing, installed. Tests script refusals and failures here. Thread-safe.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace zu::demo {

// A file that reached a pad.
struct PadDelivery {
  int64_t padId = 0;
  std::string padCode;
  std::string fileName;
  std::string padPath;    // folder on the pad; empty for the default
  std::string localPath;  // the bytes, in a file of the service's work folder
  std::string md5;        // lower-case hex
  bool install = false;   // an app package to install
};

class PadUploadDesk {
 public:
  // Each step after the file is complete (uploaded, syncing, arrived/installing, installed) takes this.
  static constexpr int64_t kStepMs = 1000;
  static constexpr int64_t kMaxPartSize = 1 << 20;
  static constexpr int kMaxGroup = 100;
  static constexpr int kCodeGroupRefused = 130003;

  int64_t NowMs() const;
  void Advance(int64_t ms);

  // Scripts: the pad is listed in "failPadIds" of every push; the group of every push answers 130003;
  // the pad's file never installs (upload log "39", transfer log 2).
  void RefusePad(int64_t padId);
  void RefuseGroups(bool refuse);
  void FailPad(int64_t padId);

  // Receives what reaches the pads (called on a service thread, outside the desk's lock); the file stays for
  // the receiver. Without a receiver a finished upload's bytes are dropped.
  void SetDeliver(std::function<void(const PadDelivery&)> deliver);

  struct Upload {
    int64_t id = 0;
    int64_t userId = 0;
    int64_t padId = 0;
    std::string padCode;
    std::string fileName;
    std::string md5, sha;
    std::string padPath;
    bool autoInstall = false;
    int64_t received = 0;
    int64_t doneMs = -1;  // when the last part arrived; -1 while parts are missing
    bool held = false;    // the pad had the file already
    std::string localPath;
  };
  struct Push {
    int64_t uploadId = 0;
    int64_t userId = 0;
    std::string batchNo;
    int64_t padId = 0;
    std::string padCode;
    std::string fileName;
    std::string md5;
    int64_t fileSize = 0;
    bool autoInstall = false;
    int64_t createMs = 0;
    std::string padPath;  // folder on the pad; empty for the default
  };
  // A file that arrived on one of a user's pads, by an upload or a push.
  struct ArrivedFile {
    int64_t padId = 0;
    std::string fileName;
    int64_t fileSize = 0;
    int64_t arrivedMs = 0;  // on the desk's clock
    std::string padPath;
  };

  // 229: the pad holds the same file already (nullopt) or a new upload to send.
  std::optional<Upload> BeginUpload(Upload upload, const std::string& workDir);
  // 230: one part at start; error text on a part out of order, too large, or digests that differ.
  struct PartResult {
    std::string error;
    bool done = false;
  };
  PartResult PutPart(int64_t userId, int64_t uploadId, int64_t padId, int64_t start, bool finish,
                     const std::string& data);
  // 231: "uploadStatus" of the user's upload ("11" until complete, then by the clock); nullopt for none.
  std::optional<std::string> UploadStatus(int64_t userId, int64_t uploadId);
  std::optional<Upload> FindUpload(int64_t userId, int64_t uploadId) const;

  // 175: the refused pads of a group (the rest get the file); nullopt when the whole group is refused.
  std::optional<std::vector<int64_t>> PushGroup(const std::vector<Push>& pads, const std::string& localPath);
  // 176: the pushes of a batch in the order made, with their numeric status (1 installed, 2 failed,
  // 3 under way).
  std::vector<std::pair<Push, int>> Batch(int64_t userId, const std::string& batchNo);
  int64_t PushCount() const;
  // 231 by pads: the files that arrived on these pads of the user, newest first.
  std::vector<ArrivedFile> ArrivedFiles(int64_t userId, const std::set<int64_t>& padIds) const;

 private:
  int StepOf(int64_t doneMs, int64_t now) const;
  struct Hashing;

  mutable std::mutex mutex_;
  std::atomic<int64_t> advancedMs_{0};
  std::set<int64_t> refusedPads_, failingPads_;
  bool refuseGroups_ = false;
  std::function<void(const PadDelivery&)> deliver_;
  int64_t nextId_ = 700001;
  std::map<int64_t, Upload> uploads_;
  std::map<int64_t, std::shared_ptr<Hashing>> hashing_;
  std::map<std::pair<int64_t, std::string>, std::vector<Push>> batches_;  // (user, batch) -> pushes
  int64_t pushCount_ = 0;
  std::map<int64_t, std::set<std::string>> padFiles_;  // pad -> MD5s it holds
};

}  // namespace zu::demo
