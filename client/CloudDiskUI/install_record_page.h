// The cloud disk's pad page: files of the disk sent to pads, with the install queue and the completed
// transfers, one option each. It is a transfer engine itself; the engine's reports reach the page as
// posted copies (kMsgPadTaskState) on the UI thread.
#pragma once

#include "CloudDiskUI/disk_ui.h"
#include "CloudDiskUI/install_history_page.h"
#include "CloudDiskUI/install_queue_page.h"
#include "Module/Upload/upload_thread_adapter.h"
#include "Module/WndBase/ContainerBase.h"
#include "Util/thread_pool.h"

namespace clouddisk {

class InstallRecordUI : public ContainerBaseUI, public IUInstallQueuePageUIObserver, public UploadThreadAdapter {
 public:
  InstallRecordUI(ICloudDiskListUI* host, DuiLib::CPaintManagerUI* pm, HWND owner);
  InstallRecordUI(ICloudDiskListUI* host, DuiLib::CPaintManagerUI* pm, HWND owner, Timing timing);
  ~InstallRecordUI() override;

  void InitPage();
  bool OnNotify(DuiLib::TNotifyUI& msg) override;
  bool HandleMessage(UINT msg, WPARAM wParam, LPARAM lParam) override;

  // One transfer per chosen file of the disk to the pads given with SetPads; shows the queue.
  void AddTransferTasks(const std::vector<std::wstring>& names, const std::string& idList, bool autoInstall);
  // 201 the queue, 202 the completed transfers.
  void SelectTab(int kind);
  void SetPadCount(int count);
  void UpdateTabTexts();
  // Sign-out: the tasks end and the rows go; Reload reads the next user's completed transfers.
  void Suspend();
  void Reload();

  InstallQueuePageUI* QueuePage() const { return queue_; }
  InstallHistoryPageUI* HistoryPage() const { return history_; }

  void OnQueueStart(int taskIndex) override;
  void OnQueuePause(int taskIndex) override;
  void OnQueueDelete(int taskIndex, const std::string& uploadId) override;
  void OnQueueRetry(int taskIndex) override;
  void OnQueueDone(int taskIndex) override;

  void AddQueueItem(const std::wstring& path, int taskIndex, int padCount) override;
  int UploadTaskState(const TaskStateReport& report) override;

 private:
  // The delete request (175 with "ids") goes on the page's request thread, never the UI thread.
  void SendDeleteRequest(const std::string& uploadId);
  void ShowPage(DuiLib::CControlUI* page);

  ICloudDiskListUI* host_;
  DuiLib::CTabLayoutUI* tabs_ = nullptr;
  DuiLib::CControlUI* clear_ = nullptr;
  InstallQueuePageUI* queue_ = nullptr;      // owned by "install_record"
  InstallHistoryPageUI* history_ = nullptr;  // owned by "install_record"
  CThreadPool requests_;
};

}  // namespace clouddisk
