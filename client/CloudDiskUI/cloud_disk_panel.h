// The main window's cloud-disk panel: the disk's space and state over a row of options and their
// pages (files by type, the transfer records). It owns the signed-in user's upload engine.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "CloudDiskUI/disk_ui.h"
#include "Module/Upload/select_pad_info.h"
#include "Module/WndBase/ContainerBase.h"

struct CloudDiskEntrance;

namespace cloud {
class UploadEngine;
}

namespace clouddisk {

class CloudDiskFilesUI;
class CloudDiskRecordUI;
class InstallRecordUI;
class UploadPoster;

// The pad picker in its cloud-disk form, shown modally over owner: the pads picked and the auto-install
// choice; false when no pad was picked.
using PadChooser = std::function<bool(HWND owner, std::vector<SelectPadInfo>& pads, bool& autoInstall)>;
// Registered by the picker at start; without one "install_to_pad_btn" sends nothing.
void SetPadChooser(PadChooser chooser);

class CloudDiskManagerUI : public UControlBase, public ICloudDiskListUI, public ICloudDiskFilesUINotify {
 public:
  CloudDiskManagerUI(DuiLib::CPaintManagerUI* pm, HWND owner);
  ~CloudDiskManagerUI() override;

  void InitControl() override;
  void OnNotify(DuiLib::TNotifyUI& msg) override;
  void HandleMessage(UINT msg, WPARAM wParam, LPARAM lParam) override;
  void OperateServiceEvent(UINT msg, WPARAM wParam, LPARAM lParam, bool& handled) override;

  // Reads the disk's space and state again (on a thread of its own).
  void QueryEntrance();
  void SetPadCount(int count);
  // What "buy_device_btn" opens (the main window's purchase tab); without it the click goes on.
  void SetShowBuyPage(std::function<void()> show) { showBuyPage_ = std::move(show); }
  // The main window's instruction tip at a control's rectangle, and its hiding.
  void SetInstructionTip(std::function<void(const std::wstring&, RECT)> show, std::function<void()> hide) {
    showTip_ = std::move(show);
    hideTip_ = std::move(hide);
  }
  // The main window's own reading of the disk.
  void SetEntranceInfo(int64_t expireTime, int diskState);
  // Sign-out: the uploads stop (they stay saved and go on at the next sign-in), the pages empty.
  void Shutdown();
  bool IsUploading() const;
  void SelectOption(int index);
  int DiskState() const { return diskState_; }

  void OnCountChanged(int kind, int count) override;
  void OnFilesChanged() override;
  void OnFileDeleted(const std::string& md5) override;

  CloudDiskRecordUI* RecordPage() const { return record_; }
  // The pad page: cloud files sent to pads, followed to the end.
  InstallRecordUI* InstallRecords() const { return install_; }
  // The selected files of the file page last chosen go to the pads picked, one transfer each, and the pad
  // page comes to the front; false when no file is selected or no pad picked.
  bool SendSelectedToPads();
  // Sign-out asks whether transfers to pads are still waiting.
  bool IsInstallIdle() const;
  cloud::UploadEngine* Engine() const { return engine_.get(); }

 private:
  void UpdateSpaceDisplay(const CloudDiskEntrance& entrance);
  void StartUploads();
  void ApplyEntrance(const CloudDiskEntrance& entrance);
  void OnClearTipHover(DuiLib::TNotifyUI& msg);

  HWND owner_;
  DuiLib::CTabLayoutUI* tab_ = nullptr;
  std::vector<CloudDiskFilesUI*> files_;  // types 0, 1, 4, 3, 2; owned by "disk_tab_layout"
  CloudDiskRecordUI* record_ = nullptr;   // owned by "disk_tab_layout"
  InstallRecordUI* install_ = nullptr;    // owned by "disk_tab_layout"
  int currentFileTab_ = 0;
  int diskState_ = 1;
  int64_t expireTime_ = 0;
  // Cleared when the panel goes: a reading that comes back later finds it so.
  std::shared_ptr<std::atomic<bool>> alive_;
  std::function<void()> showBuyPage_;
  std::function<void(const std::wstring&, RECT)> showTip_;
  std::function<void()> hideTip_;
  // The clear tip shows once per stay of the pointer on its button.
  bool clearTipArmed_ = true;
  std::unique_ptr<UploadPoster> poster_;
  std::unique_ptr<cloud::UploadEngine> engine_;
};

}  // namespace clouddisk
