#include "CloudDiskUI/install_record_page.h"

#include "Log/yx_log.h"
#include "NetCore/service_data_manage.h"
#include "RequestRecord/operation_data.h"
#include "RequestRecord/request_types.h"
#include "Util/text_convert.h"
#include "Util/window_messages.h"
#include "win/windows.h"

using namespace DuiLib;

namespace clouddisk {

InstallRecordUI::InstallRecordUI(ICloudDiskListUI* host, CPaintManagerUI* pm, HWND owner)
    : InstallRecordUI(host, pm, owner, Timing{}) {}

InstallRecordUI::InstallRecordUI(ICloudDiskListUI* host, CPaintManagerUI* pm, HWND owner, Timing timing)
    : ContainerBaseUI(pm, owner, L"Upload\\CloudDiskInstallRecordUI.xml"), UploadThreadAdapter(timing), host_(host) {
  requests_.SetName("install_record_req");
  requests_.init(1);
}

InstallRecordUI::~InstallRecordUI() {
  // The engine's threads call this page's overrides until they end.
  Stop();
  requests_.Stop();
  // Reports posted but not yet read would never be: the page that frees them is going.
  const HWND owner = static_cast<HWND>(owner_);
  MSG msg;
  while (owner != nullptr && PeekMessageW(&msg, owner, kMsgPadTaskState, kMsgPadTaskState, PM_REMOVE))
    delete reinterpret_cast<TaskStateReport*>(msg.lParam);
}

void InstallRecordUI::InitPage() {
  if (pm_ == nullptr || owner_ == nullptr) return;
  tabs_ = Sub<CTabLayoutUI>(pm_, this, L"install_record");
  clear_ = Sub(pm_, this, L"btn_install_clear_all");
  if (tabs_ == nullptr) return;
  const HWND owner = static_cast<HWND>(owner_);
  queue_ = new InstallQueuePageUI(host_, pm_, owner, this);
  history_ = new InstallHistoryPageUI(host_, pm_, owner);
  queue_->SetHistoryPage(history_);
  tabs_->Add(queue_);
  tabs_->Add(history_);
  queue_->InitPage();
  history_->InitPage();
  ShowPage(queue_);
  UpdateTabTexts();
}

void InstallRecordUI::ShowPage(CControlUI* page) {
  if (tabs_ != nullptr && page != nullptr) tabs_->SelectItem(page);
}

void InstallRecordUI::AddTransferTasks(const std::vector<std::wstring>& names, const std::string& idList,
                                       bool autoInstall) {
  if (names.empty()) return;
  UploadThreadAdapter::AddTransferTasks(names, idList, autoInstall);
  if (auto* option = Sub<COptionUI>(pm_, this, L"opt_install_queue")) option->Selected(true);
}

void InstallRecordUI::SelectTab(int kind) {
  const wchar_t* name = kind == kCountInstallQueue     ? L"opt_install_queue"
                        : kind == kCountInstallHistory ? L"opt_install_complete_queue"
                                                       : nullptr;
  if (name == nullptr) return;
  if (auto* option = Sub<COptionUI>(pm_, this, name)) option->Selected(true);
}

void InstallRecordUI::SetPadCount(int count) {
  if (queue_ != nullptr) queue_->ShowRecordState(count);
  if (history_ != nullptr) history_->ShowRecordState(count);
}

void InstallRecordUI::UpdateTabTexts() {
  if (CControlUI* c = Sub(pm_, this, L"opt_install_queue"); c && queue_)
    c->SetText(TxtWith("id_opt_upload_queue", std::to_wstring(queue_->GetRowCount())).c_str());
  if (CControlUI* c = Sub(pm_, this, L"opt_install_complete_queue"); c && history_)
    c->SetText(TxtWith("id_opt_complete_queue", std::to_wstring(history_->GetRowCount())).c_str());
}

void InstallRecordUI::Suspend() {
  if (queue_ == nullptr) return;
  for (int index : queue_->TaskIndexes()) Delete(index);
  queue_->Clear();
  UpdateTabTexts();
}

void InstallRecordUI::Reload() {
  if (history_ != nullptr) history_->Reload();
  UpdateTabTexts();
}

bool InstallRecordUI::OnNotify(TNotifyUI& msg) {
  if (msg.pSender == nullptr || tabs_ == nullptr) return false;
  const CDuiString name = msg.pSender->GetName();
  if (msg.sType == DUI_MSGTYPE_CLICK && name == L"btn_install_clear_all") {
    history_->DeleteSelected();
    return true;
  }
  if (msg.sType == DUI_MSGTYPE_SELECTCHANGED &&
      (name == L"opt_install_complete_queue" || name == L"opt_install_queue")) {
    const bool selected = static_cast<COptionUI*>(msg.pSender)->IsSelected();
    const bool listShown = history_->GetListState() == 2;
    const bool complete = name == L"opt_install_complete_queue";
    if (clear_ != nullptr) clear_->SetVisible(complete ? selected && listShown : !selected && listShown);
    if (selected) ShowPage(complete ? static_cast<CControlUI*>(history_) : queue_);
    return true;
  }
  if (queue_->OnNotify(msg)) return true;
  return history_->OnNotify(msg);
}

bool InstallRecordUI::HandleMessage(UINT msg, WPARAM, LPARAM lParam) {
  if (msg != kMsgPadTaskState) return false;
  auto* report = reinterpret_cast<TaskStateReport*>(lParam);
  if (report != nullptr && queue_ != nullptr) queue_->UpdateTaskState(*report);
  delete report;
  UpdateTabTexts();
  return true;
}

void InstallRecordUI::AddQueueItem(const std::wstring& path, int taskIndex, int padCount) {
  if (queue_ != nullptr) queue_->AddQueueItem(path, taskIndex, padCount);
  UpdateTabTexts();
}

int InstallRecordUI::UploadTaskState(const TaskStateReport& report) {
  YXLOG(1, "############---%s taskIndex:%d state:%d", W2U(report.path).c_str(), report.taskIndex, report.state);
  auto* copy = new TaskStateReport(report);
  if (!PostMessageW(static_cast<HWND>(owner_), kMsgPadTaskState, 0, reinterpret_cast<LPARAM>(copy))) delete copy;
  return 0;
}

void InstallRecordUI::OnQueueStart(int taskIndex) { Resume(taskIndex); }

void InstallRecordUI::OnQueuePause(int taskIndex) { Pause(taskIndex); }

void InstallRecordUI::OnQueueDelete(int taskIndex, const std::string& uploadId) {
  Delete(taskIndex);
  UpdateTabTexts();
  SendDeleteRequest(uploadId);
}

void InstallRecordUI::OnQueueRetry(int taskIndex) {
  Pause(taskIndex);
  Resume(taskIndex);
}

void InstallRecordUI::OnQueueDone(int taskIndex) { UploadThreadAdapter::Remove(taskIndex); }

void InstallRecordUI::SendDeleteRequest(const std::string& uploadId) {
  requests_.AddTask([uploadId] {
    OPERATION_DATA r(nullptr);
    r.requestType = kReqPadTransmission;
    r.AddParam("ids", uploadId);
    CServiceDataManage::Instance()->SyncReq(&r);
  });
}

}  // namespace clouddisk
