// The small list of template tasks that drops down from the device list: templates being made (which
// can be stopped) and copy tasks (which open the copy window).
#pragma once

#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "Module/WndBase/WndBaseUI.h"

class PadTaskUINotify {
 public:
  virtual ~PadTaskUINotify() = default;
  virtual void OnTaskCountChanged(int count) = 0;
  virtual void OnTaskListHidden() = 0;
  virtual void OnTaskReserved() {}
};

class PadTaskItemNotify {
 public:
  virtual ~PadTaskItemNotify() = default;
  virtual void StopMaking(int templateId, int64_t userPadId) = 0;
  virtual void ShowCopyWindow(int taskId) = 0;
  virtual void OpenCopyTask(int taskId) = 0;
};

class PadTaskUI : public WndBaseUI, public PadTaskItemNotify {
 public:
  struct Task {
    int templateId = -1;  // a template being made
    int64_t userPadId = -1;
    int taskId = -1;  // a copy task
    std::wstring text;
  };

  PadTaskUI(HWND parent, PadTaskUINotify* owner);
  // Width 312, the height of its rows; its top centre 8 pixels below the point.
  void ShowAt(POINT at);
  void SetTasks(const std::vector<Task>& tasks);
  void Clear();
  int RowCount() const;
  // The list's height for n rows before scaling.
  static int HeightFor(int rows);

  void StopMaking(int templateId, int64_t userPadId) override;
  void ShowCopyWindow(int taskId) override;
  void OpenCopyTask(int taskId) override;

  void Notify(DuiLib::TNotifyUI& msg) override;
  LRESULT HandleMessage(UINT msg, WPARAM wParam, LPARAM lParam) override;
  void OperateServiceEvent(OPERATION_DATA* record, bool& handled) override;

 private:
  void Refit();

  PadTaskUINotify* owner_;
  std::mutex lock_;
  std::map<int, Task> byTemplate_;
};
