// The popup in which the user sends files to pads chosen before it opens: local files or cloud-disk
// files, a queue row per file with the pads done, and a history row per file and pad. The transfers are
// the engine's, which the window derives from; closing only hides the window and the work goes on.
#pragma once

#include <atomic>
#include <memory>
#include <string>
#include <vector>

#include "Module/Upload/upload_thread_adapter.h"
#include "Module/UploadUI/cloud_disk_page.h"
#include "Module/UploadUI/select_file_page.h"
#include "Module/UploadUI/upload_history_page.h"
#include "Module/UploadUI/upload_queue_page.h"
#include "Module/WndBase/WndBaseUI.h"
#include "duilib/Layout/UILayouts.h"

class UploadWnd : public WndBaseUI,
                  public IUSelectFilePageUIObserver,
                  public IUUploadQueuePageUIObserver,
                  public IUCloudDiskPageUIObserver,
                  public UploadThreadAdapter {
 public:
  explicit UploadWnd(HWND parent, Timing timing = Timing());
  ~UploadWnd() override;

  // The target pads replaced, the window shown over its parent.
  void Open(const std::vector<SelectPadInfo>& pads);

  UploadQueuePageUI* QueuePage() const { return queue_; }
  UploadHistoryPageUI* HistoryPage() const { return history_; }
  UploadCloudDiskPageUI* CloudPage() const { return cloud_; }
  SelectFilePageUI* FilePage() const { return files_; }

  // IUSelectFilePageUIObserver
  void OnLocalFilesChosen(const std::vector<std::wstring>& files, const std::wstring& padFolder,
                          bool autoInstall) override;
  // IUUploadQueuePageUIObserver
  void OnQueueStart(int taskIndex) override;
  void OnQueuePause(int taskIndex) override;
  void OnQueueDelete(int taskIndex) override;
  void OnQueueDone(int taskIndex) override;
  // IUCloudDiskPageUIObserver
  void OnCloudFilesChosen(bool autoInstall, const std::vector<std::wstring>& names, const std::string& fileId) override;
  void OnCloudListRefresh() override;
  // UploadThreadAdapter
  void AddQueueItem(const std::wstring& path, int taskIndex, int padCount) override;
  int UploadTaskState(const TaskStateReport& report) override;
  HWND GetNotifyWindow() override { return reportTarget_.load(); }

  void Notify(DuiLib::TNotifyUI& msg) override;
  LRESULT HandleMessage(UINT msg, WPARAM wParam, LPARAM lParam) override;
  void OnFinalMessage(HWND hwnd) override;
  void OperateServiceEvent(OPERATION_DATA* record, bool& handled) override;

 private:
  void RequestCloudPage();
  void ShowQueue();
  void ShowPage(DuiLib::CControlUI* page);

  DuiLib::CTabLayoutUI* tabs_ = nullptr;
  SelectFilePageUI* files_ = nullptr;
  UploadQueuePageUI* queue_ = nullptr;
  UploadHistoryPageUI* history_ = nullptr;
  UploadCloudDiskPageUI* cloud_ = nullptr;
  bool loading_ = false;
  bool restart_ = false;  // a refresh came while a page was under way
  int currentPage_ = 1;
  int totalPages_ = 1;
  // Where the engine's threads post their reports: the window while it lives, then nothing (the kit
  // clears its own handle before the engine's threads have ended).
  std::atomic<HWND> reportTarget_{nullptr};
};
