#include "devicelist/screen_shot_adapter.h"

#include <algorithm>
#include <chrono>
#include <exception>

#include "Log/yx_log.h"
#include "NetCore/data_manager.h"
#include "NetCore/net_env.h"
#include "RequestRecord/operation_data.h"
#include "NetCore/service_data_manage.h"
#include "PlayerManager/play_wnd_mgr.h"
#include "PlayerManager/video_stream_manager.h"
#include "Util/picture_download.h"
#include "devicelist/pad_center_messages.h"
#include "PadStore/pad_data_manager.h"
#include "win/clock.h"
#include "win/window.h"

namespace preview {
std::atomic<bool>& AbortFlag() {
  static std::atomic<bool> flag{false};
  return flag;
}
}  // namespace preview

namespace {

constexpr int kStepMs = 50;

bool MainWindowShown(HWND main) { return main && ::IsWindowVisible(main) && !::IsIconic(main); }

int64_t NowSinceEpochMs() {
  using namespace std::chrono;
  return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

}  // namespace

ScreenShotAdapter::ScreenShotAdapter() {
  preview::AbortFlag().store(false);
  streamPool_.SetName("th_stream_video");
  streamPool_.init(1);
  streamPool_.AddTask([this] { StreamLoop(); });
  downloadPool_.SetName("th_view_down_img");
  downloadPool_.init(kDownloadThreads);
  for (int i = 0; i < kDownloadThreads; ++i) downloadPool_.AddTask([this] { DownloadLoop(); });
  taskPool_.SetName("th_get_screnshot_task");
  taskPool_.init(1);
  taskPool_.AddTask([this] { TaskLoop(); });
}

ScreenShotAdapter::~ScreenShotAdapter() { Stop(); }

void ScreenShotAdapter::Stop() {
  if (stopped_.exchange(true)) return;
  {
    std::lock_guard<std::mutex> lock(napLock_);
    running_.store(false);
    streaming_.store(false);
  }
  napWake_.notify_all();
  preview::AbortFlag().store(true);
  taskPool_.Stop();
  {
    std::lock_guard<std::mutex> lock(taskLock_);
    tasks_.clear();
  }
  taskWake_.notify_all();
  downloadPool_.Stop();
  streamPool_.Stop();
}

bool ScreenShotAdapter::Nap(const std::atomic<bool>& flag, int ms) {
  std::unique_lock<std::mutex> lock(napLock_);
  zu::win::clock::WaitFor(lock, napWake_, static_cast<std::uint64_t>(ms), [&] { return !flag.load(); });
  return flag.load();
}

bool ScreenShotAdapter::SleepWhile(const std::atomic<bool>& flag, int ms) {
  for (; ms >= kStepMs; ms -= kStepMs)
    if (!Nap(flag, kStepMs)) return false;
  return ms <= 0 || Nap(flag, ms);
}

// ---- what is shown ----

void ScreenShotAdapter::SetShownPads(const std::vector<std::shared_ptr<PadInfo>>& shown) {
  {
    std::lock_guard<std::mutex> lock(shownLock_);
    shown_.clear();
  }
  if (shown.empty()) return;
  preview::AbortFlag().store(false);
  std::map<int64_t, std::string> pads;
  for (const auto& pad : shown)
    if (pad && pad->padState != 0) pads[pad->padId] = pad->padCode;
  if (pads.empty()) return;
  std::vector<int64_t> ids;
  for (const auto& entry : pads) ids.push_back(entry.first);
  RequestTokens(ids, "0");
  std::lock_guard<std::mutex> lock(shownLock_);
  shown_ = std::move(pads);
}

void ScreenShotAdapter::ShowPad(int64_t padId, const std::string& padCode) {
  preview::AbortFlag().store(false);
  {
    std::lock_guard<std::mutex> lock(shownLock_);
    shown_[padId] = padCode;
  }
  RequestTokens({padId}, "0");
  std::lock_guard<std::mutex> lock(streamLock_);
  streamPads_.erase(std::remove(streamPads_.begin(), streamPads_.end(), padCode), streamPads_.end());
}

void ScreenShotAdapter::ReloadPads(const std::map<int64_t, std::string>& pads) {
  preview::AbortFlag().store(false);
  {
    std::lock_guard<std::mutex> lock(shownLock_);
    shown_ = pads;
  }
  for (const auto& entry : pads) RequestTokens({entry.first}, "0");
  std::lock_guard<std::mutex> lock(taskLock_);
  tasks_.clear();
  loaded_.clear();
}

void ScreenShotAdapter::ResetShown() {
  {
    std::lock_guard<std::mutex> lock(shownLock_);
    shown_.clear();
  }
  std::lock_guard<std::mutex> lock(taskLock_);
  tasks_.clear();
}

void ScreenShotAdapter::AddStreamPad(const std::string& padCode) {
  std::lock_guard<std::mutex> lock(streamLock_);
  if (std::find(streamPads_.begin(), streamPads_.end(), padCode) == streamPads_.end()) streamPads_.push_back(padCode);
}

void ScreenShotAdapter::SetStreamPads(const std::vector<std::string>& padCodes) {
  std::lock_guard<std::mutex> lock(streamLock_);
  streamPads_ = padCodes;
}

std::map<int64_t, std::string> ScreenShotAdapter::ShownPads() {
  std::lock_guard<std::mutex> lock(shownLock_);
  return shown_;
}

std::vector<std::string> ScreenShotAdapter::StreamPads() {
  std::lock_guard<std::mutex> lock(streamLock_);
  return streamPads_;
}

// ---- tokens ----

void ScreenShotAdapter::RequestTokens(const std::vector<int64_t>& padIds, const char* mode) {
  const bool again = std::string(mode) == "1";
  std::string ids;
  int count = 0;
  for (int64_t id : padIds) {
    if (!again && CDataManager::Instance()->HasScreenshotToken(id)) continue;
    ids += std::to_string(id) + ",";
    if (++count > kIdsPerTokenRequest - 1) {
      if (!running_.load()) return;
      SendTokenRequest(std::move(ids));
      ids.clear();
      count = 0;
    }
  }
  if (!ids.empty()) SendTokenRequest(std::move(ids));
}

void ScreenShotAdapter::SendTokenRequest(std::string ids) {
  if (!ids.empty() && ids.back() == ',') ids.pop_back();
  auto* r = new OPERATION_DATA(nullptr);
  r->requestType = kRequestType;
  r->encrypt = true;
  r->post = true;
  r->AddParam("padIds", ids);
  r->AddParam("scale", "288");
  r->AddParam("rotate", "0");
  r->AddParam("fullQuality", "60");
  CServiceDataManage::Instance()->AsyncReq(r, true);
}

void ScreenShotAdapter::RetryFailed() {
  std::lock_guard<std::mutex> lock(retryLock_);
  if (retry_.empty()) return;
  RequestTokens(retry_, "1");
  retry_.clear();
}

// ---- loops ----

void ScreenShotAdapter::TaskLoop() {
  while (running_.load()) {
    if (PlayWndMgr::Instance()->InSyncMode()) {  // group control keeps the loader idle
      Nap(running_, kStepMs);
      continue;
    }
    const HWND main = net::MainWindow();
    // Without the main window nobody would take the pictures: the loop ends for good.
    if (!main) return;
    if (!MainWindowShown(main)) {
      Nap(running_, kStepMs);
      continue;
    }
    const std::map<int64_t, std::string> shown = ShownPads();
    if (shown.empty()) {
      Nap(running_, kStepMs);
      continue;
    }
    for (const auto& [padId, padCode] : shown) {
      if (!CDataManager::Instance()->HasScreenshotToken(padId)) continue;
      const ScreenshotTokenItem token = CDataManager::Instance()->GetScreenshotToken(padId);
      DownloadTask task{token.screenshotUrl, token.screenshotToken, padId, NowSinceEpochMs(), true};
      if (!running_.load()) return;
      {
        std::lock_guard<std::mutex> lock(taskLock_);
        tasks_[padCode] = std::move(task);
      }
      taskWake_.notify_one();
    }
    if (!SleepWhile(running_, kTaskIntervalMs)) return;
    RetryFailed();
  }
}

void ScreenShotAdapter::DownloadLoop() {
  while (running_.load()) {
    if (!MainWindowShown(net::MainWindow())) {
      Nap(running_, kStepMs);
      continue;
    }
    std::map<std::string, DownloadTask> batch;
    {
      std::unique_lock<std::mutex> lock(taskLock_);
      taskWake_.wait(lock, [this] { return !tasks_.empty() || !running_.load(); });
      if (!running_.load()) return;
      batch.swap(tasks_);
    }
    for (const auto& [padCode, task] : batch) {
      if (!running_.load()) return;
      ReqDownImg(task.padId, padCode, task.url, task.token, task.valid);
    }
    Nap(running_, 10);
  }
}

bool ScreenShotAdapter::IsLoaded(const std::string& padCode) {
  std::lock_guard<std::mutex> lock(taskLock_);
  return std::find(loaded_.begin(), loaded_.end(), padCode) != loaded_.end();
}

void ScreenShotAdapter::ReqDownImg(int64_t padId, const std::string& padCode, const std::string& url,
                                   const std::string& token, bool valid) {
  long status = 0;
  bool posted = false;
  try {
    util::PictureDownload result = util::DownloadPicture(url, token, &preview::AbortFlag());
    status = result.Code();
    if (result.curlResult != 0) YXLOG(2, "%s:Request Img fail res=%d", padCode.c_str(), result.curlResult);
    // A stopped loader posts nothing: its area may be going.
    if (result.Ok() && valid && running_.load()) {
      {
        std::lock_guard<std::mutex> lock(taskLock_);
        if (std::find(loaded_.begin(), loaded_.end(), padCode) == loaded_.end()) loaded_.push_back(padCode);
      }
      PadDataManager::Instance()->SetPreviewLoaded(padId, true);
      const WPARAM bytes = MakeMessageBytes(std::move(result.body));
      const LPARAM code = static_cast<LPARAM>(MakeMessageText(padCode));
      posted = ::PostMessageW(net::MainWindow(), kMsgPreviewPicture, bytes, code) != FALSE;
      if (!posted) {
        TakeMessageBytes(bytes);
        TakeMessageText(static_cast<WPARAM>(code));
      }
      if (posted) return;
    }
    if (status == 404 || status == 500 || status == 402 || status == 403) {
      std::lock_guard<std::mutex> lock(retryLock_);
      retry_.push_back(padId);
    }
  } catch (const std::exception& e) {
    YXLOG(3, "%s:%s", padCode.c_str(), e.what());
  }
  if (posted || !running_.load() || IsLoaded(padCode)) return;
  PadDataManager::Instance()->SetPreviewLoaded(padId, false);
  const WPARAM code = MakeMessageText(padCode);
  if (!::PostMessageW(net::MainWindow(), kMsgPreviewFailed, static_cast<WPARAM>(status), static_cast<LPARAM>(code)))
    TakeMessageText(code);
}

void ScreenShotAdapter::StreamLoop() {
  while (streaming_.load()) {
    if (!MainWindowShown(net::MainWindow())) {
      Nap(streaming_, kStepMs);
      continue;
    }
    for (const std::string& padCode : StreamPads()) {
      if (!streaming_.load()) return;
      PreviewFrame frame;
      if (VideoStreamManager::Instance()->TakeFrame(padCode, frame) && !frame.buffer.empty())
        OnPreviewFrame(padCode, frame.buffer.data(), frame.buffer.size(), frame.width, frame.height);
    }
    for (int i = 0; i < 10; ++i)
      if (!Nap(streaming_, 20)) return;
  }
}
