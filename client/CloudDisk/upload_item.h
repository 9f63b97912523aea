// One file on its way into the user's cloud disk, as the upload engine keeps and saves it.
#pragma once

#include <cstdint>
#include <string>

namespace cloud {

enum class UploadState : int {
  kMissing = 0,   // the local file is gone
  kFinished = 1,  // the service holds the file
  kFailed = 2,
  kWaiting = 3,  // queued, also after a restart
  kRunning = 4,
  kPaused = 5,
};

struct UploadItem {
  int64_t id = 0;
  std::string localPath;
  std::string fileName;
  int64_t fileSize = 0;
  std::string md5;  // lower-case hex of the whole file, taken by the worker before its first request
  std::string sha;  // SHA-1, likewise
  std::string batchNo;
  std::string packageName;
  std::string uploadServer;
  std::string idcCode;
  int64_t idcId = 0;
  int64_t cloudFileId = 0;  // the service's upload id
  bool isPad = false;
  UploadState state = UploadState::kWaiting;
  int64_t sentBytes = 0;
  int failureCode = 0;  // the last failure (see UploadEngine), 0 when none
  // The digests and the app's label are taken again before the next run (not saved: a record
  // without digests is read back unchecked).
  bool checked = false;
};

}  // namespace cloud
