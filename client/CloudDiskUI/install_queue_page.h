// The install queue of the cloud disk's pad page: one row per transfer to pads, with how many of its
// pads have the file and its start, pause, retry and delete buttons.
#pragma once

#include <map>
#include <string>

#include "CloudDiskUI/disk_ui.h"
#include "Module/Upload/task_pad_progress.h"
#include "Module/Upload/task_state_report.h"
#include "Module/WndBase/ContainerBase.h"

namespace clouddisk {

// Count kinds of the pad page's lists.
inline constexpr int kCountInstallQueue = 201;
inline constexpr int kCountInstallHistory = 202;

class InstallHistoryPageUI;

class IUInstallQueuePageUIObserver {
 public:
  virtual ~IUInstallQueuePageUIObserver() = default;
  virtual void OnQueueStart(int taskIndex) = 0;
  virtual void OnQueuePause(int taskIndex) = 0;
  virtual void OnQueueDelete(int taskIndex, const std::string& uploadId) = 0;
  virtual void OnQueueRetry(int taskIndex) = 0;
  virtual void OnQueueDone(int taskIndex) = 0;
};

class InstallQueuePageUI : public ContainerBaseUI {
 public:
  InstallQueuePageUI(ICloudDiskListUI* host, DuiLib::CPaintManagerUI* pm, HWND owner,
                     IUInstallQueuePageUIObserver* observer);
  void SetHistoryPage(InstallHistoryPageUI* history) { history_ = history; }

  void InitPage();
  bool OnNotify(DuiLib::TNotifyUI& msg) override;

  void AddQueueItem(const std::wstring& path, int taskIndex, int padCount);
  void UpdateTaskState(const TaskStateReport& report);
  void ShowRecordState(int value);
  void RemoveRow(int taskIndex);
  // Every row goes (sign-out); their tasks are the caller's to end.
  void Clear();
  int GetRowCount() const;
  std::vector<int> TaskIndexes() const;

 private:
  DuiLib::CControlUI* RowOf(int taskIndex) const;
  void ShowStarted(int taskIndex);
  void ShowPaused(int taskIndex);
  void ShowRetry(int taskIndex);
  void Counted();

  ICloudDiskListUI* host_;
  IUInstallQueuePageUIObserver* observer_;
  InstallHistoryPageUI* history_ = nullptr;
  DuiLib::CTabLayoutUI* layout_ = nullptr;
  DuiLib::CContainerUI* list_ = nullptr;
  std::map<int, TaskPadProgress> progress_;  // by task index
};

}  // namespace clouddisk
