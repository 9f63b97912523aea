// What the transfer engine tells its window about one pad of a task, and the progress of an upload.
#pragma once

#include <cstdint>
#include <string>

// Item states of a pad in a transfer.
enum PadItemState : int {
  kPadStarted = 2,
  kPadStopped = 3,
  kPadServerWaiting = 10,
  kPadUploading = 11,
  kPadUploaded = 18,
  kPadUploadFailed = 19,
  kPadSyncing = 20,
  kPadArrived = 28,
  kPadSyncFailed = 29,
  kPadInstalling = 30,
  kPadInstalled = 38,
  kPadUnderWay = 39,
  kPadFailed = 40,
};

// True for a state after which nothing more happens to the pad in this task: a failure, the file on the
// pad without install, or installed. With auto install an arrival (28) is not yet the end.
constexpr bool IsFinalPadState(int state, bool autoInstall) {
  switch (state) {
    case kPadUploadFailed:
    case kPadSyncFailed:
    case kPadFailed:
    case kPadInstalled: return true;
    case kPadArrived: return !autoInstall;
    default: return false;
  }
}

struct TaskStateReport {
  int taskIndex = -1;
  int64_t padId = -1;
  std::string padName;
  int64_t fileSize = 0;
  int64_t finishTime = 0;  // milliseconds, from the transfer log
  bool autoInstall = false;
  std::wstring path;  // the task's path, or the file name from the transfer log
  std::string message;
  int64_t uploadId = -1;
  int failedPadCount = 0;
  int state = 0;
};

// The payload of kMsgPadTransferProgress; the receiver frees it.
struct UploadProgress {
  int percent = 0;
  int64_t speed = 0;  // bytes per second
};
