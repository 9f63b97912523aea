// The app upload window's queue: a row per file the window handed to its upload engine, with progress,
// speed and state, and start, pause, retry and delete per row. At most five uploads run at once; a
// file queued beyond them waits, and every finished, failed, paused or deleted upload lets the first
// waiting one go.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>

#include "CloudDisk/upload_engine.h"
#include "Module/WndBase/ContainerBase.h"

namespace appstore {

class AppUploadQueueUI : public ContainerBase {
 public:
  static constexpr int kMaxRunning = 5;
  enum class RowState { kRunning, kWaiting, kPaused, kFailed, kFinished };

  AppUploadQueueUI(DuiLib::CPaintManagerUI* pm, cloud::UploadEngine* engine);
  // A row for a file the engine just queued; it waits when five are running.
  void AddTaskQueue(int64_t id, const std::wstring& fileName, int64_t size);
  void UpdateRowProgress(int64_t id, int percent, int64_t bytesPerSecond);
  void MarkRowFinished(int64_t id);
  void OnUploadError(int64_t id, int code);
  void Notify(DuiLib::TNotifyUI& msg) override;

  int RunningCount() const;
  bool Busy() const { return RunningCount() >= kMaxRunning; }
  std::optional<RowState> StateOf(int64_t id) const;
  DuiLib::CControlUI* FindRow(int64_t id) const;

 private:
  void Start(int64_t id);
  void Pause(int64_t id);
  void Retry(int64_t id);
  void Delete(int64_t id);
  // Runs the row now, or has it wait while five run.
  void RunOrWait(int64_t id);
  // The first waiting row runs when there is room.
  void PromoteWaiting();
  void SetState(int64_t id, RowState state);
  void ShowStateButton(DuiLib::CControlUI* row, const wchar_t* name);
  void SetStatusLook(DuiLib::CControlUI* row, RowState state);
  DuiLib::CControlUI* Sub(DuiLib::CControlUI* row, const wchar_t* name) const;

  cloud::UploadEngine* engine_;
  DuiLib::CContainerUI* rows_ = nullptr;
  std::map<int64_t, RowState> states_;
  std::map<int64_t, int64_t> queuedAt_;  // the order rows were queued in, for who waits longest
  int64_t serial_ = 0;
};

}  // namespace appstore
