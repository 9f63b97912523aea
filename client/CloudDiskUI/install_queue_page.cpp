#include "CloudDiskUI/install_queue_page.h"

#include "CloudDiskUI/install_history_page.h"
#include "Util/file_kinds.h"
#include "Util/size_text.h"
#include "Util/string_util.h"
#include "Util/text_convert.h"
#include "Util/window_messages.h"
#include "win/windows.h"

using namespace DuiLib;

namespace clouddisk {
namespace {

constexpr DWORD kGreen = 0xff12b212;
constexpr DWORD kGrey = 0xffddddde;
const wchar_t* const kButtons[] = {L"btn_start", L"btn_pause", L"btn_delete", L"btn_delete2", L"btn_retry"};

void SetStatus(CControlUI* label, const std::wstring& text, DWORD color) {
  if (auto* l = dynamic_cast<CLabelUI*>(label)) l->SetTextColor(color);
  label->SetText(text.c_str());
}

}  // namespace

InstallQueuePageUI::InstallQueuePageUI(ICloudDiskListUI* host, CPaintManagerUI* pm, HWND owner,
                                       IUInstallQueuePageUIObserver* observer)
    : ContainerBaseUI(pm, owner, L"Upload/InstallQueuePageUI.xml"), host_(host), observer_(observer) {}

void InstallQueuePageUI::InitPage() {
  layout_ = Sub<CTabLayoutUI>(pm_, this, L"record_layout");
  list_ = Sub<CContainerUI>(pm_, this, L"file_upload_task_list");
}

CControlUI* InstallQueuePageUI::RowOf(int taskIndex) const {
  if (list_ == nullptr) return nullptr;
  for (int i = 0; i < list_->GetCount(); ++i)
    if (CControlUI* row = list_->GetItemAt(i); row->GetTag() == static_cast<UINT_PTR>(taskIndex)) return row;
  return nullptr;
}

int InstallQueuePageUI::GetRowCount() const { return list_ != nullptr ? list_->GetCount() : 0; }

std::vector<int> InstallQueuePageUI::TaskIndexes() const {
  std::vector<int> out;
  for (const auto& [index, progress] : progress_) out.push_back(index);
  return out;
}

void InstallQueuePageUI::Counted() {
  ShowRecordState(GetRowCount());
  if (host_ != nullptr) host_->OnCountChanged(kCountInstallQueue, GetRowCount());
}

void InstallQueuePageUI::AddQueueItem(const std::wstring& path, int taskIndex, int padCount) {
  if (list_ == nullptr) return;
  if (layout_ != nullptr) layout_->SelectItem(2);
  CControlUI* row = CreateControlFromXml(L"Upload/InstallQueuePageItem.xml");
  if (row == nullptr) return;
  row->SetTag(static_cast<UINT_PTR>(taskIndex));
  const std::wstring name = util::StringU::GetFileName(path);
  if (auto* tabs = Sub<CTabLayoutUI>(pm_, row, L"tab_install_progress")) tabs->SelectItem(0);
  CControlUI* nameLabel = Sub(pm_, row, L"file_name_label");
  CControlUI* count = Sub(pm_, row, L"file_cnt_label");
  CControlUI* icon = Sub(pm_, row, L"file_bg_ctr");
  CControlUI* status = Sub(pm_, row, L"status_label");
  if (nameLabel && count && icon && status) {
    nameLabel->SetText(name.c_str());
    nameLabel->SetToolTip(name.c_str());
    count->SetText((L"0/" + std::to_wstring(padCount)).c_str());
    status->SetText(Txt("id_text_waiting_upload").c_str());
    icon->SetBkImage(CommonUtil::GetFileIconPath(name).c_str());
  }
  for (const wchar_t* button : kButtons)
    if (CControlUI* b = Sub(pm_, row, button)) b->SetTag(static_cast<UINT_PTR>(taskIndex));
  list_->Add(row);
  progress_[taskIndex] = TaskPadProgress(padCount);
  Counted();
}

void InstallQueuePageUI::RemoveRow(int taskIndex) {
  progress_.erase(taskIndex);
  if (list_ == nullptr) return;
  for (int i = list_->GetCount() - 1; i >= 0; --i)
    if (list_->GetItemAt(i)->GetTag() == static_cast<UINT_PTR>(taskIndex)) list_->RemoveAt(i);
}

void InstallQueuePageUI::Clear() {
  progress_.clear();
  if (list_ != nullptr) list_->RemoveAll();
  Counted();
}

void InstallQueuePageUI::ShowRecordState(int value) {
  if (layout_ == nullptr) return;
  if (value < 1)
    layout_->SelectItem(1);
  else
    layout_->SelectItem(GetRowCount() > 0 ? 2 : 0);
}

void InstallQueuePageUI::ShowStarted(int taskIndex) {
  CControlUI* row = RowOf(taskIndex);
  CControlUI* status = Sub(pm_, row, L"status_label");
  auto* bar = Sub<CProgressUI>(pm_, row, L"progress");
  if (status == nullptr || bar == nullptr) return;
  if (CControlUI* pause = Sub(pm_, row, L"btn_pause")) pause->SetVisible(true);
  SetStatus(status, Txt("id_text_waiting_upload"), kGreen);
  bar->SetForeColor(kGreen);
}

void InstallQueuePageUI::ShowPaused(int taskIndex) {
  CControlUI* row = RowOf(taskIndex);
  CControlUI* status = Sub(pm_, row, L"status_label");
  auto* bar = Sub<CProgressUI>(pm_, row, L"progress");
  if (status == nullptr || bar == nullptr) return;
  if (CControlUI* start = Sub(pm_, row, L"btn_start")) start->SetVisible(true);
  SetStatus(status, Txt("id_text_pause"), kGrey);
  bar->SetForeColor(kGrey);
}

void InstallQueuePageUI::ShowRetry(int taskIndex) {
  CControlUI* row = RowOf(taskIndex);
  CControlUI* status = Sub(pm_, row, L"status_label");
  auto* bar = Sub<CProgressUI>(pm_, row, L"progress");
  if (status == nullptr || bar == nullptr) return;
  if (CControlUI* pause = Sub(pm_, row, L"btn_pause")) pause->SetVisible(true);
  if (CControlUI* start = Sub(pm_, row, L"btn_start")) start->SetVisible(false);
  if (auto* tabs = Sub<CTabLayoutUI>(pm_, row, L"tab_install_progress")) tabs->SelectItem(0);
  SetStatus(status, Txt("id_text_waiting_upload"), kGreen);
  bar->SetForeColor(kGreen);
  // The run starts over: its pads are counted afresh.
  if (auto it = progress_.find(taskIndex); it != progress_.end()) it->second.Restart();
}

bool InstallQueuePageUI::OnNotify(TNotifyUI& msg) {
  if (msg.sType != DUI_MSGTYPE_CLICK || msg.pSender == nullptr || observer_ == nullptr) return false;
  const std::wstring name = msg.pSender->GetName().GetData();
  const int taskIndex = static_cast<int>(msg.pSender->GetTag());
  if (!progress_.count(taskIndex)) return false;
  if (name == L"btn_start") {
    observer_->OnQueueStart(taskIndex);
    msg.pSender->SetVisible(false);
    ShowStarted(taskIndex);
  } else if (name == L"btn_pause") {
    observer_->OnQueuePause(taskIndex);
    msg.pSender->SetVisible(false);
    ShowPaused(taskIndex);
  } else if (name == L"btn_delete" || name == L"btn_delete2") {
    observer_->OnQueueDelete(taskIndex, W2U(msg.pSender->GetUserData().GetData()));
    RemoveRow(taskIndex);
    Counted();
  } else if (name == L"btn_retry") {
    observer_->OnQueueRetry(taskIndex);
    ShowRetry(taskIndex);
  } else {
    return false;
  }
  return true;
}

void InstallQueuePageUI::UpdateTaskState(const TaskStateReport& report) {
  CControlUI* row = RowOf(report.taskIndex);
  auto progress = progress_.find(report.taskIndex);
  if (row == nullptr || progress == progress_.end()) return;
  CControlUI* count = Sub(pm_, row, L"file_cnt_label");
  CControlUI* size = Sub(pm_, row, L"file_size_label");
  auto* bar = Sub<CProgressUI>(pm_, row, L"progress");
  CControlUI* status = Sub(pm_, row, L"status_label");
  CControlUI* del = Sub(pm_, row, L"btn_delete");
  CControlUI* del2 = Sub(pm_, row, L"btn_delete2");
  auto* tabs = Sub<CTabLayoutUI>(pm_, row, L"tab_install_progress");
  if (!count || !size || !bar || !status || !del || !del2 || !tabs) return;
  if (report.uploadId != -1) {
    const std::wstring id = std::to_wstring(report.uploadId);
    del->SetUserData(id.c_str());
    del2->SetUserData(id.c_str());
  }
  if (report.state == kPadStarted) {
    status->SetText(Txt("id_text_checking_files").c_str());
    return;
  }
  if (report.state == kPadUnderWay) {
    status->SetText(Txt("id_text_uploading").c_str());
    bar->SetVisible(true);
  }
  if (report.fileSize != 0) size->SetText(CommonUtil::FormatFileSize(report.fileSize).c_str());
  TaskPadProgress& p = progress->second;
  if (!p.Apply(report)) return;
  count->SetText((std::to_wstring(p.Installed()) + L"/" + std::to_wstring(p.PadCount())).c_str());
  bar->SetValue(p.Percent());
  if (p.Installed() > 0) SetStatus(status, Txt("id_text_upload_complete"), kGreen);
  if (p.Complete()) {
    const int taskIndex = report.taskIndex;
    if (history_ != nullptr) history_->AddHistoryItem(report, true);
    RemoveRow(taskIndex);
    if (GetRowCount() == 0) PostMessageW(static_cast<HWND>(owner_), kMsgCloudQueueEmptied, kCountInstallQueue, 0);
    Counted();
    if (observer_ != nullptr) observer_->OnQueueDone(taskIndex);
    return;
  }
  if (p.EndedWithFailures()) tabs->SelectItem(1);
}

}  // namespace clouddisk
