// The list of finished uploads (newest on top), kept in the user's "disk_list.txt".
#pragma once

#include <mutex>
#include <string>
#include <vector>

#include "CloudDiskUI/completed_store.h"
#include "CloudDiskUI/disk_ui.h"
#include "Module/WndBase/ContainerBase.h"

namespace clouddisk {

class CompletedListUI : public ContainerBaseUI {
 public:
  CompletedListUI(DuiLib::CPaintManagerUI* pm, HWND owner);
  void SetListHost(ICloudDiskListUI* host) { host_ = host; }

  void InitPage();
  bool OnNotify(DuiLib::TNotifyUI& msg) override;
  void Suspend();
  void Reset();

  // A finished upload: its item id as decimal text, name, size, time in milliseconds, type 1 from the
  // upload list. -1 for an entry that cannot be one.
  int AddCompleted(const std::string& idSource, const std::wstring& name, int64_t size, int64_t timeMs, int type);
  int GetRowCount() const;
  int GetListState() const;
  void ShowDeviceState(int padCount);
  void DeleteSelectedEntries();
  std::vector<CompletedEntry> Entries() const;

 private:
  int AddRow(const CompletedEntry& entry);
  void DeleteEntry(const std::wstring& fileId);
  void LoadList();
  void SaveList();
  void UpdateSelectionDisplay();
  void Counted();
  bool RowSelected(DuiLib::CControlUI* row);

  ICloudDiskListUI* host_ = nullptr;
  mutable std::mutex lock_;
  std::vector<CompletedEntry> entries_;
  int selected_ = 0;
  bool stopped_ = false;
  DuiLib::CContainerUI* list_ = nullptr;
  DuiLib::CTabLayoutUI* layout_ = nullptr;
  DuiLib::CControlUI* sizeLabel_ = nullptr;
  DuiLib::COptionUI* allOption_ = nullptr;
};

}  // namespace clouddisk
