#include "Module/UploadUI/upload_wnd.h"

#include "Module/UploadUI/upload_texts.h"
#include "NetCore/data_manager.h"
#include "NetCore/request_adapter.h"
#include "NetCore/result_records.h"
#include "RequestRecord/operation_data.h"
#include "RequestRecord/request_types.h"
#include "Util/window_messages.h"
#include "duilib/Control/UIButton.h"
#include "duilib/Layout/UILayouts.h"
#include "win/window.h"

using namespace DuiLib;

namespace {
constexpr int kCloudPageSize = 100;
}  // namespace

UploadWnd::UploadWnd(HWND parent, Timing timing)
    : WndBaseUI(parent, L"Module/Upload/UploadWnd.xml", L"UploadWnd", WaitingRect{0, 52, 480, 264}, 0x81, 0x100),
      UploadThreadAdapter(timing) {
  reportTarget_.store(m_hWnd);
  tabs_ = dynamic_cast<CTabLayoutUI*>(m_pm.FindControl(L"tab_main"));
  files_ = new SelectFilePageUI(&m_pm, this);
  queue_ = new UploadQueuePageUI(&m_pm, this);
  history_ = new UploadHistoryPageUI(&m_pm);
  if (tabs_) tabs_->Add(files_);
  if (CDataManager::Instance()->GetCloudDiskEntrance().panSwitch) {
    cloud_ = new UploadCloudDiskPageUI(&m_pm, m_hWnd, this);
    if (tabs_) tabs_->Add(cloud_);
    RequestCloudPage();
  } else if (CControlUI* option = m_pm.FindControl(L"opt_add_cloud_file")) {
    option->SetVisible(false);
  }
  if (tabs_) {
    tabs_->Add(queue_);
    tabs_->Add(history_);
  } else {
    // Pages without a tab to hold them are still the window's to free.
    for (CControlUI* page : std::initializer_list<CControlUI*>{files_, cloud_, queue_, history_}) delete page;
    files_ = nullptr;
    cloud_ = nullptr;
    queue_ = nullptr;
    history_ = nullptr;
  }
}

namespace {
// The engine's state and progress reports still queued for a window that goes.
void FreeQueuedStates(HWND hwnd) {
  MSG m;
  while (hwnd && ::PeekMessageW(&m, hwnd, kMsgPadTaskState, kMsgPadTaskState, PM_REMOVE))
    delete reinterpret_cast<TaskStateReport*>(m.lParam);
  while (hwnd && ::PeekMessageW(&m, hwnd, kMsgPadTransferProgress, kMsgPadTransferProgress, PM_REMOVE))
    delete reinterpret_cast<UploadProgress*>(m.lParam);
}
}  // namespace

UploadWnd::~UploadWnd() {
  // The engine's threads call this window's overrides until they end.
  reportTarget_.store(nullptr);
  Stop();
  FreeQueuedStates(m_hWnd);
}

void UploadWnd::OnFinalMessage(HWND hwnd) {
  reportTarget_.store(nullptr);
  Stop();
  FreeQueuedStates(hwnd);
  WndBaseUI::OnFinalMessage(hwnd);
}

void UploadWnd::Open(const std::vector<SelectPadInfo>& pads) {
  SetPads(pads);
  ::ShowWindow(m_hWnd, SW_SHOW);
  CenterWindow();
}

void UploadWnd::ShowPage(CControlUI* page) {
  if (tabs_ && page) tabs_->SelectItem(page);
}

void UploadWnd::ShowQueue() {
  if (auto* option = dynamic_cast<COptionUI*>(m_pm.FindControl(L"opt_upload_queue"))) option->Selected(true, true);
  ShowPage(queue_);
}

void UploadWnd::OnLocalFilesChosen(const std::vector<std::wstring>& files, const std::wstring& padFolder,
                                   bool autoInstall) {
  if (files.empty()) return;
  AddUploadTasks(files, padFolder, autoInstall);
  ShowQueue();
}

void UploadWnd::OnCloudFilesChosen(bool autoInstall, const std::vector<std::wstring>& names,
                                   const std::string& fileId) {
  if (names.empty()) return;
  AddTransferTasks(names, fileId, autoInstall);
  ShowQueue();
}

// A refresh while a page is under way sends nothing then: the page's reply starts the list again.
void UploadWnd::OnCloudListRefresh() {
  currentPage_ = 1;
  if (loading_) restart_ = true;
  RequestCloudPage();
}

void UploadWnd::OnQueueStart(int taskIndex) {
  Resume(taskIndex);
  if (history_) history_->MarkUnfinished(taskIndex, padupload::Text("id_text_uploading"));
}

void UploadWnd::OnQueuePause(int taskIndex) {
  Pause(taskIndex);
  if (history_) history_->MarkUnfinished(taskIndex, padupload::Text("id_text_pause"));
}

void UploadWnd::OnQueueDelete(int taskIndex) {
  Delete(taskIndex);
  if (history_) history_->MarkUnfinished(taskIndex, std::wstring());
}

void UploadWnd::OnQueueDone(int taskIndex) { Remove(taskIndex); }

void UploadWnd::AddQueueItem(const std::wstring& path, int taskIndex, int padCount) {
  if (queue_) queue_->AddRow(path, taskIndex, padCount);
}

int UploadWnd::UploadTaskState(const TaskStateReport& report) {
  const HWND target = reportTarget_.load();
  if (!target) return 0;
  auto* copy = new TaskStateReport(report);
  if (!::PostMessageW(target, kMsgPadTaskState, 0, reinterpret_cast<LPARAM>(copy))) delete copy;
  return 0;
}

void UploadWnd::RequestCloudPage() {
  if (currentPage_ > totalPages_ || loading_) return;
  OPERATION_DATA* r = RequestAdapter::NewRecord(kReqPanFileList, m_hWnd);
  if (!r) return;
  r->AddParam("curPage", std::to_string(currentPage_));
  r->AddParam("pageSize", std::to_string(kCloudPageSize));
  r->AddParam("type", "all");
  HoldOwnedResult(r, new CloudDiskFileListData);
  loading_ = true;
  ShowWaiting(true);
  RequestAdapter::Queue(r, false);
}

void UploadWnd::OperateServiceEvent(OPERATION_DATA* record, bool& handled) {
  if (record->requestType != kReqPanFileList) return WndBaseUI::OperateServiceEvent(record, handled);
  handled = true;
  ShowWaiting(false);
  loading_ = false;
  std::unique_ptr<CloudDiskFileListData> data(
      record->result.IsType<CloudDiskFileListData*>() ? record->result.AnyCast<CloudDiskFileListData*>() : nullptr);
  record->result = Any();
  if (restart_) {
    restart_ = false;
    currentPage_ = 1;
    totalPages_ = 1;
    return RequestCloudPage();
  }
  if (record->resultCode != 0 || !data) return;
  std::vector<CloudFileRecord> records;
  for (const CloudDiskFileInfo& f : data->fileList)
    records.push_back({f.id, f.fileName, f.fileSize, f.finishTime, f.md5});
  if (cloud_) cloud_->AppendAndShow(records, 0);
  totalPages_ = static_cast<int>(data->totalPage);
  if (currentPage_ < totalPages_) {
    ++currentPage_;
    RequestCloudPage();
  }
}

void UploadWnd::Notify(TNotifyUI& msg) {
  if (msg.sType == DUI_MSGTYPE_CLICK && msg.pSender) {
    const CDuiString name = msg.pSender->GetName();
    if (name == L"btn_close1") {
      if (HWND main = GetParentWnd()) ::EnableWindow(main, TRUE);
      ::ShowWindow(m_hWnd, SW_HIDE);
      return;
    }
    if (name == L"opt_add_file") ShowPage(files_);
    if (name == L"opt_add_cloud_file") ShowPage(cloud_);
    if (name == L"opt_upload_queue") ShowPage(queue_);
    if (name == L"opt_record") ShowPage(history_);
  }
  WndBaseUI::Notify(msg);
}

LRESULT UploadWnd::HandleMessage(UINT msg, WPARAM wParam, LPARAM lParam) {
  if (msg == kMsgPadTransferProgress) {
    std::unique_ptr<UploadProgress> progress(reinterpret_cast<UploadProgress*>(lParam));
    if (progress && queue_) queue_->UpdateProgress(static_cast<int>(wParam), progress->percent, progress->speed);
    return 0;
  }
  if (msg == kMsgPadTaskState) {
    std::unique_ptr<TaskStateReport> report(reinterpret_cast<TaskStateReport*>(lParam));
    if (report && queue_) queue_->UpdateTaskState(*report);
    if (report && history_) history_->UpdatePadState(*report);
    return 0;
  }
  return WndBaseUI::HandleMessage(msg, wParam, lParam);
}
