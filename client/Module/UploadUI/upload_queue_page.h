// The upload window's queue: one row per task (a file to all the chosen pads) with the pads done out of
// the pads counted, a bar whose first half follows the upload and whose second half the pads done, and
// the task's start, pause and delete buttons.
#pragma once

#include <cstdint>
#include <map>
#include <set>
#include <string>

#include "Module/Upload/task_state_report.h"
#include "Module/WndBase/ContainerBase.h"

class IUUploadQueuePageUIObserver {
 public:
  virtual ~IUUploadQueuePageUIObserver() = default;
  virtual void OnQueueStart(int taskIndex) = 0;
  virtual void OnQueuePause(int taskIndex) = 0;
  virtual void OnQueueDelete(int taskIndex) = 0;
  virtual void OnQueueDone(int taskIndex) = 0;
};

class UploadQueuePageUI : public ContainerBase {
 public:
  UploadQueuePageUI(DuiLib::CPaintManagerUI* pm, IUUploadQueuePageUIObserver* observer);

  void AddRow(const std::wstring& path, int taskIndex, int padCount);
  void UpdateProgress(int taskIndex, int percent, int64_t speed);
  void UpdateTaskState(const TaskStateReport& report);
  DuiLib::CControlUI* RowOf(int taskIndex) const;

  void Notify(DuiLib::TNotifyUI& msg) override;

 private:
  DuiLib::CContainerUI* list_ = nullptr;
  IUUploadQueuePageUIObserver* observer_;
  std::map<int, std::set<int64_t>> finishedPads_;  // task -> the pads counted as done, each once
};
