// One file-list page of the cloud disk: the user's files of one type as tiles, read page by page
// (request 167) while the user scrolls, selected and deleted on the service (request 168).
#pragma once

#include <cstdint>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "CloudDiskUI/disk_ui.h"
#include "Module/WndBase/AnimationUI.h"
#include "Module/WndBase/ContainerBase.h"
#include "NetCore/result_records.h"

namespace clouddisk {

class CloudDiskFilesUI : public ContainerBaseUI {
 public:
  CloudDiskFilesUI(DuiLib::CPaintManagerUI* pm, HWND owner, int pageType);
  void SetNotify(ICloudDiskFilesUINotify* notify) { notify_ = notify; }
  static std::string GetTypeText(int pageType);

  void InitPage();
  bool OnNotify(DuiLib::TNotifyUI& msg) override;
  bool HandleMessage(UINT msg, WPARAM wParam, LPARAM lParam) override;
  bool OperateServiceEvent(OPERATION_DATA* record, bool& handled) override;
  void SetPos(RECT rc, bool needInvalidate = true) override;
  void Suspend();
  void Reset();

  // (id, name) of each selected file, UTF-8.
  void CollectSelected(std::vector<std::pair<std::string, std::string>>& out) const;
  void SetPadCount(int count);
  int GetRowCount() const;
  void Reload(bool forced);
  // The waiting animation over the owner window while a request of this page runs (null: none).
  CAnimationUI* Waiting() const { return waiting_.Get(); }

 private:
  void ResetPaging();
  void RequestPage();
  void BuildItems();
  // As many tile columns as the layout's width holds; true when the count changed.
  bool UpdateColumns();
  void ShowState(bool hasItems, bool failed);
  void UpdateSelectionDisplay();
  void SelectAll(bool select);
  void SetItemSelected(bool select, const std::wstring& fileId);
  void DeleteSelected();
  bool RemoveById(const std::wstring& fileId);
  bool AllSelected() const;
  void SetRowLook(DuiLib::CControlUI* row, bool selected, bool setOption);
  void ShowWaiting(bool show);

  int type_;
  ICloudDiskFilesUINotify* notify_ = nullptr;
  mutable std::mutex lock_;
  int64_t pageNo_ = 1;
  int64_t totalPage_ = 1;
  std::vector<CloudDiskFileInfo> files_;
  int selected_ = 0;
  bool loading_ = false;
  bool stopped_ = false;
  int64_t lastScrollLoad_ = 0;
  int64_t lastReload_ = 0;
  DuiLib::CTabLayoutUI* fileTab_ = nullptr;
  DuiLib::CTileLayoutUI* tiles_ = nullptr;
  DuiLib::COptionUI* selectAll_ = nullptr;
  WaitingAnimation waiting_;
};

}  // namespace clouddisk
