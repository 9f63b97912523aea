// The preview loader of the device area: asks the service for a screenshot
// token of every shown pad, turns the known tokens into downloads every two
// seconds, downloads the pictures on five threads and posts each to the main
// window; a third pool hands live-preview frames of streamed pads to the
// area. Nothing is requested or downloaded while the main window is hidden or
// minimised, nor while group control runs.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "Util/thread_pool.h"

struct PadInfo;

class ScreenShotAdapter {
 public:
  static constexpr int kTaskIntervalMs = 2000;
  static constexpr int kDownloadThreads = 5;
  static constexpr int kIdsPerTokenRequest = 200;
  static constexpr int kRequestType = 185;

  ScreenShotAdapter();
  virtual ~ScreenShotAdapter();
  ScreenShotAdapter(const ScreenShotAdapter&) = delete;
  ScreenShotAdapter& operator=(const ScreenShotAdapter&) = delete;

  // The pads the area shows now (its display list); pads whose state is 0 are passed over.
  void SetShownPads(const std::vector<std::shared_ptr<PadInfo>>& shown);
  void ShowPad(int64_t padId, const std::string& padCode);
  void ReloadPads(const std::map<int64_t, std::string>& pads);
  void ResetShown();
  void AddStreamPad(const std::string& padCode);
  void SetStreamPads(const std::vector<std::string>& padCodes);
  // Ends every loop and transfer; the owner calls it before it goes.
  void Stop();
  // Fresh tokens for the pads whose download was refused.
  void RetryFailed();

  bool Running() const { return running_.load(); }
  std::map<int64_t, std::string> ShownPads();
  std::vector<std::string> StreamPads();

 protected:
  // One live-preview frame of a pad as play management's preview store keeps it (PreviewFrame).
  // Runs on the stream thread.
  virtual void OnPreviewFrame(const std::string& padCode, const std::uint8_t* pixels, size_t size, int width,
                              int height) = 0;

 private:
  struct DownloadTask {
    std::string url;
    std::string token;
    int64_t padId = 0;
    int64_t createdMs = 0;
    bool valid = true;
  };

  // Mode "1" asks again for pads whose token is stored.
  void RequestTokens(const std::vector<int64_t>& padIds, const char* mode);
  void SendTokenRequest(std::string ids);
  void TaskLoop();
  void DownloadLoop();
  void StreamLoop();
  void ReqDownImg(int64_t padId, const std::string& padCode, const std::string& url, const std::string& token,
                  bool valid);
  bool IsLoaded(const std::string& padCode);
  // Waits ms on the layer's clock, woken by Stop; false when the flag dropped.
  bool Nap(const std::atomic<bool>& flag, int ms);
  // Waits ms in steps of 50 ms while the flag stays set; false when it dropped.
  bool SleepWhile(const std::atomic<bool>& flag, int ms);

  std::atomic<bool> running_{true};
  std::mutex taskLock_;
  std::condition_variable taskWake_;
  std::map<std::string, DownloadTask> tasks_;
  std::mutex retryLock_;
  std::vector<int64_t> retry_;
  std::mutex shownLock_;
  std::map<int64_t, std::string> shown_;
  CThreadPool taskPool_;      // "th_get_screnshot_task"
  CThreadPool downloadPool_;  // "th_view_down_img"
  std::atomic<bool> streaming_{true};
  std::mutex streamLock_;
  std::vector<std::string> streamPads_;
  CThreadPool streamPool_;  // "th_stream_video"
  std::vector<std::string> loaded_;
  std::atomic<bool> stopped_{false};
  std::mutex napLock_;
  std::condition_variable napWake_;
};

namespace preview {
// Ends the transfers under way at their next progress call; cleared when pads are handed over.
std::atomic<bool>& AbortFlag();
}  // namespace preview
