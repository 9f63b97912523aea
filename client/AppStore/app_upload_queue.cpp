#include "AppStore/app_upload_queue.h"

#include <algorithm>
#include <cstdio>

#include "AppStore/store_texts.h"
#include "MsgBox/MsgTip.h"
#include "Util/file_kinds.h"
#include "Util/size_text.h"
#include "Util/state_texts.h"
#include "duilib/Control/UIButton.h"
#include "duilib/Control/UILabel.h"
#include "duilib/Control/UIProgress.h"
#include "duilib/Core/UIDlgBuilder.h"
#include "duilib/Layout/UILayouts.h"

using namespace DuiLib;

namespace appstore {
namespace {

constexpr DWORD kGreen = 0xff12b212;
constexpr DWORD kGrey = 0xffddddde;

std::wstring SpeedText(int64_t bytesPerSecond) {
  wchar_t text[32];
  const double mib = static_cast<double>(bytesPerSecond) / 1048576.0;
  if (mib < 1)
    std::swprintf(text, 32, L"%.2f KB/S", static_cast<double>(bytesPerSecond) / 1024.0);
  else
    std::swprintf(text, 32, L"%.2f MB/S", mib);
  return text;
}

}  // namespace

AppUploadQueueUI::AppUploadQueueUI(CPaintManagerUI* pm, cloud::UploadEngine* engine)
    : ContainerBase(pm, L"Module/AppStore/xml/AppUploadQueueUI.xml"), engine_(engine) {
  if (pm_) rows_ = dynamic_cast<CContainerUI*>(pm_->FindSubControlByName(this, L"file_upload_task_list"));
}

CControlUI* AppUploadQueueUI::Sub(CControlUI* row, const wchar_t* name) const {
  return row && pm_ ? pm_->FindSubControlByName(row, name) : nullptr;
}

CControlUI* AppUploadQueueUI::FindRow(int64_t id) const {
  const std::wstring key = std::to_wstring(id);
  for (int i = 0; rows_ && i < rows_->GetCount(); ++i) {
    CControlUI* row = rows_->GetItemAt(i);
    LPCTSTR value = row->GetCustomAttribute(L"FILEID");
    if (value && key == value) return row;
  }
  return nullptr;
}

int AppUploadQueueUI::RunningCount() const {
  return static_cast<int>(std::count_if(states_.begin(), states_.end(),
                                        [](const auto& entry) { return entry.second == RowState::kRunning; }));
}

std::optional<AppUploadQueueUI::RowState> AppUploadQueueUI::StateOf(int64_t id) const {
  auto it = states_.find(id);
  if (it == states_.end()) return std::nullopt;
  return it->second;
}

void AppUploadQueueUI::AddTaskQueue(int64_t id, const std::wstring& fileName, int64_t size) {
  if (!rows_ || FindRow(id)) return;
  CDialogBuilder builder;
  CControlUI* row = builder.Create(L"Module/AppStore/xml/AppUploadQueueItem.xml", nullptr, nullptr, pm_, nullptr);
  if (!row) return;
  for (const wchar_t* name :
       {L"file_bg_ctr", L"file_name_label", L"tab_upload_progress", L"status_label", L"file_size_label", L"progress",
        L"btn_pause", L"btn_retry", L"btn_start", L"btn_delete", L"btn_delete2"})
    if (!Sub(row, name)) {
      delete row;
      return;
    }
  if (auto* tab = dynamic_cast<CTabLayoutUI*>(Sub(row, L"tab_upload_progress"))) tab->SelectItem(0);
  Sub(row, L"file_bg_ctr")->SetBkImage(CommonUtil::GetFileIconPath(fileName).c_str());
  Sub(row, L"file_name_label")->SetText(fileName.c_str());
  Sub(row, L"status_label")->SetText((CommonUtil::FormatFileSize(0) + L"/s").c_str());
  Sub(row, L"file_size_label")->SetText(CommonUtil::FormatFileSize(size).c_str());
  if (auto* progress = dynamic_cast<CProgressUI*>(Sub(row, L"progress"))) progress->SetValue(0);
  row->SetTag(static_cast<UINT_PTR>(size));
  const std::wstring key = std::to_wstring(id);
  row->AddCustomAttribute(L"FILEID", key.c_str());
  for (const wchar_t* name : {L"btn_pause", L"btn_retry", L"btn_start", L"btn_delete", L"btn_delete2"})
    Sub(row, name)->AddCustomAttribute(L"FILEID", key.c_str());
  rows_->AddAt(row, 0);
  if (auto* record = dynamic_cast<CTabLayoutUI*>(pm_->FindSubControlByName(this, L"upload_record")))
    record->SelectItem(2);
  queuedAt_[id] = ++serial_;
  RunOrWait(id);
}

void AppUploadQueueUI::RunOrWait(int64_t id) {
  CControlUI* row = FindRow(id);
  if (!row) return;
  ShowStateButton(row, L"btn_pause");
  if (Busy()) {
    if (engine_) engine_->Pause(id);
    SetState(id, RowState::kWaiting);
    return;
  }
  if (engine_) engine_->Continue(id);
  SetState(id, RowState::kRunning);
}

void AppUploadQueueUI::PromoteWaiting() {
  while (!Busy()) {
    int64_t next = 0, first = 0;
    for (const auto& [id, state] : states_)
      if (state == RowState::kWaiting && (first == 0 || queuedAt_[id] < first)) {
        next = id;
        first = queuedAt_[id];
      }
    if (next == 0) return;
    RunOrWait(next);
  }
}

void AppUploadQueueUI::SetState(int64_t id, RowState state) {
  states_[id] = state;
  if (CControlUI* row = FindRow(id)) SetStatusLook(row, state);
}

void AppUploadQueueUI::ShowStateButton(CControlUI* row, const wchar_t* name) {
  Sub(row, L"btn_start")->SetVisible(false);
  Sub(row, L"btn_pause")->SetVisible(false);
  Sub(row, name)->SetVisible(true);
}

void AppUploadQueueUI::SetStatusLook(CControlUI* row, RowState state) {
  auto* status = dynamic_cast<CLabelUI*>(Sub(row, L"status_label"));
  auto* progress = dynamic_cast<CProgressUI*>(Sub(row, L"progress"));
  if (!status || !progress) return;
  switch (state) {
    case RowState::kFinished:
      status->SetTextColor(kGreen);
      status->SetText(Text("id_text_upload_complete").c_str());
      progress->SetForeColor(kGreen);
      progress->SetValue(100);
      return;
    case RowState::kRunning:
      status->SetTextColor(kGreen);
      progress->SetForeColor(kGreen);
      return;
    case RowState::kWaiting:
    case RowState::kPaused:
      status->SetTextColor(kGrey);
      status->SetText(Text("id_text_upload_paused").c_str());
      progress->SetForeColor(kGrey);
      return;
    case RowState::kFailed: return;
  }
}

void AppUploadQueueUI::UpdateRowProgress(int64_t id, int percent, int64_t bytesPerSecond) {
  CControlUI* row = FindRow(id);
  if (!row || !Sub(row, L"btn_pause")->IsVisible() || StateOf(id) != RowState::kRunning) return;
  if (bytesPerSecond < 0 || bytesPerSecond / 1048576 > 2147483647) return;
  auto* progress = dynamic_cast<CProgressUI*>(Sub(row, L"progress"));
  if (progress && percent >= 0 && percent <= 100 && percent > progress->GetValue()) progress->SetValue(percent);
  Sub(row, L"status_label")->SetText(SpeedText(bytesPerSecond).c_str());
}

// A finished or failed upload no longer runs: its place goes to the first waiting one.
void AppUploadQueueUI::MarkRowFinished(int64_t id) {
  CControlUI* row = FindRow(id);
  if (!row) return;
  if (auto* tab = dynamic_cast<CTabLayoutUI*>(Sub(row, L"tab_upload_progress"))) tab->SelectItem(2);
  SetState(id, RowState::kFinished);
  PromoteWaiting();
}

void AppUploadQueueUI::OnUploadError(int64_t id, int code) {
  if (id < 1) return;
  ShowMsgTip(GetPaintWindow(), pm_->GetFont(4), CommonUtil::GetUploadErrorText(code), 1);
  CControlUI* row = FindRow(id);
  if (!row) return;
  if (auto* tab = dynamic_cast<CTabLayoutUI*>(Sub(row, L"tab_upload_progress"))) tab->SelectItem(1);
  SetState(id, RowState::kFailed);
  PromoteWaiting();
}

void AppUploadQueueUI::Start(int64_t id) { RunOrWait(id); }

void AppUploadQueueUI::Pause(int64_t id) {
  CControlUI* row = FindRow(id);
  if (!row) return;
  if (engine_) engine_->Pause(id);
  ShowStateButton(row, L"btn_start");
  SetState(id, RowState::kPaused);
  PromoteWaiting();
}

void AppUploadQueueUI::Retry(int64_t id) {
  CControlUI* row = FindRow(id);
  if (!row) return;
  if (auto* tab = dynamic_cast<CTabLayoutUI*>(Sub(row, L"tab_upload_progress"))) tab->SelectItem(0);
  RunOrWait(id);
}

void AppUploadQueueUI::Delete(int64_t id) {
  CControlUI* row = FindRow(id);
  if (!row) return;
  if (engine_) engine_->Delete(id);
  rows_->Remove(row);
  states_.erase(id);
  queuedAt_.erase(id);
  PromoteWaiting();
}

void AppUploadQueueUI::Notify(TNotifyUI& msg) {
  if (msg.sType != DUI_MSGTYPE_CLICK || !msg.pSender) return;
  LPCTSTR key = msg.pSender->GetCustomAttribute(L"FILEID");
  if (!key) return;
  const int64_t id = std::wcstoll(key, nullptr, 10);
  const std::wstring name = msg.pSender->GetName().GetData();
  if (name == L"btn_start") return Start(id);
  if (name == L"btn_pause") return Pause(id);
  if (name == L"btn_retry") return Retry(id);
  if (name == L"btn_delete" || name == L"btn_delete2") return Delete(id);
}

}  // namespace appstore
