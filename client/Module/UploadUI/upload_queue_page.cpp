#include "Module/UploadUI/upload_queue_page.h"

#include "CloudDiskUI/disk_texts.h"
#include "Module/UploadUI/upload_texts.h"
#include "Util/message_window.h"
#include "Util/string_util.h"
#include "duilib/Control/UILabel.h"
#include "duilib/Control/UIProgress.h"

using namespace DuiLib;

namespace {

// The states that close or report a pad on the queue; the others leave the row as it is.
bool Considered(const TaskStateReport& r) {
  switch (r.state) {
    case kPadInstalled: return r.autoInstall;
    case kPadArrived: return !r.autoInstall;
    case kPadFailed:
    case kPadSyncFailed:
    case kPadUploadFailed:
    case kPadUploading:
    case kPadUnderWay:
    case kPadStarted: return true;
    default: return false;
  }
}

}  // namespace

UploadQueuePageUI::UploadQueuePageUI(CPaintManagerUI* pm, IUUploadQueuePageUIObserver* observer)
    : ContainerBase(pm, L"Module/Upload/UploadQueuePageUI.xml"), observer_(observer) {
  list_ = dynamic_cast<CContainerUI*>(pm ? pm->FindSubControlByName(this, L"list_upload") : nullptr);
}

CControlUI* UploadQueuePageUI::RowOf(int taskIndex) const {
  for (int i = 0; list_ && i < list_->GetCount(); ++i)
    if (CControlUI* row = list_->GetItemAt(i); static_cast<int>(row->GetTag()) == taskIndex) return row;
  return nullptr;
}

void UploadQueuePageUI::AddRow(const std::wstring& path, int taskIndex, int padCount) {
  CControlUI* row = list_ ? CreateControlFromXml(L"Module/Upload/UploadQueuePageItem.xml") : nullptr;
  if (!row) return;
  row->SetTag(static_cast<UINT_PTR>(taskIndex));
  const std::wstring name = util::StringU::GetFileName(path);
  if (CControlUI* label = pm_->FindSubControlByName(row, L"lab_name")) {
    label->SetText(name.c_str());
    label->SetToolTip(name.c_str());
    label->SetTag(static_cast<UINT_PTR>(padCount));
  }
  if (CControlUI* count = pm_->FindSubControlByName(row, L"lab_cnt"))
    count->SetText((L"0/" + std::to_wstring(padCount)).c_str());
  for (const wchar_t* button : {L"btn_start", L"btn_pause", L"btn_delete"})
    if (CControlUI* b = pm_->FindSubControlByName(row, button)) b->SetTag(static_cast<UINT_PTR>(taskIndex));
  list_->Add(row);
}

void UploadQueuePageUI::UpdateProgress(int taskIndex, int percent, int64_t speed) {
  CControlUI* row = RowOf(taskIndex);
  if (!row) return;
  CControlUI* status = pm_->FindSubControlByName(row, L"lab_status");
  auto* bar = dynamic_cast<CProgressUI*>(pm_->FindSubControlByName(row, L"pro_upload"));
  CControlUI* count = pm_->FindSubControlByName(row, L"lab_cnt");
  if (!status || !bar || !count) return;
  const auto text = clouddisk::SpeedText(speed);
  if (!text) return;
  if (count->GetTag() == 0 && percent >= 0 && percent <= 100 && percent / 2 > bar->GetValue())
    bar->SetValue(percent / 2);
  status->SetText(text->c_str());
}

void UploadQueuePageUI::UpdateTaskState(const TaskStateReport& report) {
  if (!Considered(report)) return;
  CControlUI* row = RowOf(report.taskIndex);
  if (!row) return;
  CControlUI* name = pm_->FindSubControlByName(row, L"lab_name");
  CControlUI* count = pm_->FindSubControlByName(row, L"lab_cnt");
  auto* bar = dynamic_cast<CProgressUI*>(pm_->FindSubControlByName(row, L"pro_upload"));
  CControlUI* status = pm_->FindSubControlByName(row, L"lab_status");
  if (!name || !count || !bar || !status) return;
  if (report.state == kPadStarted) {
    status->SetText(padupload::Text("id_text_checking_files").c_str());
    return;
  }
  if (report.state == kPadUploading || report.state == kPadUnderWay) {
    status->SetText(padupload::Text("id_text_uploading").c_str());
    bar->SetVisible(true);
    return;
  }
  // A pad is done once: a repeated final report of it, or a refused pad's own failure report beside the
  // refusal count of its group, changes nothing. The engine reports every refused pad as failed, so the
  // pads counted stay those of the task.
  if (!finishedPads_[report.taskIndex].insert(report.padId).second) return;
  const int done = static_cast<int>(count->GetTag()) + 1;
  const int total = static_cast<int>(name->GetTag());
  count->SetTag(static_cast<UINT_PTR>(done));
  count->SetText((std::to_wstring(done) + L"/" + std::to_wstring(total)).c_str());
  if (total > 0) bar->SetValue(done * 100 / total / 2 + 50);
  if (done < total) return;
  status->SetText(padupload::Text("id_text_upload_complete").c_str());
  if (auto* label = dynamic_cast<CLabelUI*>(status)) label->SetTextColor(0xff12b212);
  if (CControlUI* buttons = pm_->FindSubControlByName(row, L"hlay_handle")) buttons->SetVisible(false);
  if (CControlUI* result = pm_->FindSubControlByName(row, L"lab_result")) result->SetVisible(true);
  finishedPads_.erase(report.taskIndex);
  if (observer_) observer_->OnQueueDone(report.taskIndex);
}

void UploadQueuePageUI::Notify(TNotifyUI& msg) {
  if (msg.sType != DUI_MSGTYPE_CLICK || !msg.pSender || !observer_) return;
  const CDuiString name = msg.pSender->GetName();
  if (name != L"btn_start" && name != L"btn_pause" && name != L"btn_delete") return;
  const int task = static_cast<int>(msg.pSender->GetTag());
  CControlUI* row = RowOf(task);
  if (!row || pm_->FindSubControlByName(row, name) != msg.pSender) return;  // another page's button
  if (name == L"btn_delete") {
    observer_->OnQueueDelete(task);
    finishedPads_.erase(task);
    // The row goes once its button's click is over: the button is part of it.
    CMessageWindow::Instance()->PostTask(pm_->GetPaintWindow(), [this, task] {
      if (CControlUI* gone = RowOf(task)) list_->Remove(gone);
    });
    return;
  }
  const bool start = name == L"btn_start";
  if (start)
    observer_->OnQueueStart(task);
  else
    observer_->OnQueuePause(task);
  msg.pSender->SetVisible(false);
  if (CControlUI* other = pm_->FindSubControlByName(row, start ? L"btn_pause" : L"btn_start")) other->SetVisible(true);
}
