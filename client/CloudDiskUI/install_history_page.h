// The completed transfers to pads (newest on top), kept in the user's "disk_to_pad_list.txt"; the file is
// written on a worker thread of the page, one save after the other.
#pragma once

#include <mutex>
#include <vector>

#include "CloudDiskUI/disk_ui.h"
#include "Module/Upload/task_state_report.h"
#include "Module/WndBase/ContainerBase.h"
#include "Util/thread_pool.h"

namespace clouddisk {

class InstallHistoryPageUI : public ContainerBaseUI {
 public:
  InstallHistoryPageUI(ICloudDiskListUI* host, DuiLib::CPaintManagerUI* pm, HWND owner);
  // Waits for the saves still queued.
  ~InstallHistoryPageUI() override;

  void InitPage();
  bool OnNotify(DuiLib::TNotifyUI& msg) override;

  // Only an "installed" report is taken; with save the file is written again.
  void AddHistoryItem(const TaskStateReport& report, bool save);
  void DeleteSelected();
  void ShowRecordState(int value);
  int GetRowCount() const;
  int GetListState() const;
  std::vector<TaskStateReport> Records() const;
  // The rows and records of the user signed in now (read again after a sign-in).
  void Reload();
  // Waits until every queued save has been written.
  void FlushSaves();

 private:
  void LoadHistory();
  void SaveHistoryAsync();
  void DeleteItem(DuiLib::CControlUI* row);
  void DeleteByUserData(const std::wstring& text);
  void UpdateSelectedLabel();
  int TickedRows() const;
  void Counted();

  ICloudDiskListUI* host_;
  DuiLib::CTabLayoutUI* layout_ = nullptr;
  DuiLib::CContainerUI* list_ = nullptr;
  DuiLib::CControlUI* sizeLabel_ = nullptr;
  DuiLib::COptionUI* allOption_ = nullptr;
  mutable std::mutex lock_;
  std::vector<TaskStateReport> records_;  // oldest first
  CThreadPool worker_;
};

}  // namespace clouddisk
