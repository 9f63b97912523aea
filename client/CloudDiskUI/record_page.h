// The cloud disk's transfer records: the upload queue and the completed uploads, one option each.
#pragma once

#include "CloudDiskUI/completed_list.h"
#include "CloudDiskUI/disk_ui.h"
#include "CloudDiskUI/upload_list.h"
#include "Module/WndBase/ContainerBase.h"

namespace clouddisk {

class CloudDiskRecordUI : public ContainerBaseUI {
 public:
  CloudDiskRecordUI(ICloudDiskListUI* panel, DuiLib::CPaintManagerUI* pm, HWND owner);

  void InitPage();
  bool OnNotify(DuiLib::TNotifyUI& msg) override;
  bool HandleMessage(UINT msg, WPARAM wParam, LPARAM lParam) override;
  void Suspend();
  void Reset();
  // 100 the upload queue, 102 the completed uploads.
  void SelectQueue(int which);
  void UpdateCaptions();
  void SetPadCount(int count);

  UploadListUI* Uploads() const { return uploads_; }
  CompletedListUI* Completed() const { return completed_; }

 private:
  void ShowQueue(DuiLib::CControlUI* page);
  bool UploadsInFront() const;

  ICloudDiskListUI* panel_;
  UploadListUI* uploads_ = nullptr;       // owned by "upload_record"
  CompletedListUI* completed_ = nullptr;  // owned by "upload_record"
  DuiLib::CTabLayoutUI* records_ = nullptr;
};

}  // namespace clouddisk
