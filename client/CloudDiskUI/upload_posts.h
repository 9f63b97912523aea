// The upload engine's reports, posted to the window of the cloud disk's upload list: the worker
// never waits on that window's thread.
#pragma once

#include <atomic>
#include <cstdint>

#include "CloudDisk/upload_engine.h"
#include "win/types.h"

namespace clouddisk {

// lParam of kMsgUploadProgress; the receiver frees it.
struct UploadProgressPost {
  int percent = 0;
  int64_t bytesPerSecond = 0;
};

class UploadPoster : public cloud::UploadEvents {
 public:
  explicit UploadPoster(HWND window) : window_(window) {}
  void OnProgress(int64_t id, int percent, int64_t bytesPerSecond) override;
  void OnFinished(const cloud::UploadItem& item) override;
  void OnFailed(int64_t id, int code) override;
  void OnChecked(const cloud::UploadItem& item) override;
  void OnDropped(int64_t id, int64_t sameAs) override;

 private:
  std::atomic<HWND> window_;
};

}  // namespace clouddisk
