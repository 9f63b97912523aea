#include "CloudDiskUI/record_page.h"

using namespace DuiLib;

namespace clouddisk {

CloudDiskRecordUI::CloudDiskRecordUI(ICloudDiskListUI* panel, CPaintManagerUI* pm, HWND owner)
    : ContainerBaseUI(pm, owner, L"Upload\\CloudDiskRecordUI.xml"), panel_(panel) {}

void CloudDiskRecordUI::InitPage() {
  if (pm_ == nullptr || owner_ == nullptr) return;
  records_ = Sub<CTabLayoutUI>(pm_, this, L"upload_record");
  if (records_ == nullptr) return;
  uploads_ = new UploadListUI(pm_, static_cast<HWND>(owner_));
  completed_ = new CompletedListUI(pm_, static_cast<HWND>(owner_));
  records_->Add(uploads_);
  uploads_->SetHosts(completed_, panel_);
  records_->Add(completed_);
  completed_->SetListHost(panel_);
  completed_->InitPage();
  uploads_->InitPage();
  ShowQueue(uploads_);
  UpdateCaptions();
}

void CloudDiskRecordUI::ShowQueue(CControlUI* page) {
  if (records_ == nullptr || page == nullptr) return;
  records_->SelectItem(page);
}

bool CloudDiskRecordUI::UploadsInFront() const {
  return records_ != nullptr && uploads_ != nullptr && records_->GetCurSel() == records_->GetItemIndex(uploads_);
}

void CloudDiskRecordUI::SelectQueue(int which) {
  const wchar_t* name = which == kCountUploading   ? L"opt_upload_queue"
                        : which == kCountCompleted ? L"opt_complete_queue"
                                                   : nullptr;
  if (name == nullptr) return;
  if (auto* option = Sub<COptionUI>(pm_, this, name)) option->Selected(true);
}

void CloudDiskRecordUI::UpdateCaptions() {
  if (CControlUI* up = Sub(pm_, this, L"opt_upload_queue"); up && uploads_)
    up->SetText(TxtWith("id_opt_upload_queue", std::to_wstring(uploads_->GetRowCount())).c_str());
  if (CControlUI* done = Sub(pm_, this, L"opt_complete_queue"); done && completed_)
    done->SetText(TxtWith("id_opt_complete_queue", std::to_wstring(completed_->GetRowCount())).c_str());
  // In the upload queue the button deletes the ticked rows, so it shows while there are rows.
  if (CControlUI* clear = Sub(pm_, this, L"btn_clear_all"); clear != nullptr && UploadsInFront())
    clear->SetVisible(uploads_->GetRowCount() > 0);
}

void CloudDiskRecordUI::SetPadCount(int count) {
  if (uploads_ != nullptr) uploads_->ShowRecordState(count);
  if (completed_ != nullptr) completed_->ShowDeviceState(count);
}

bool CloudDiskRecordUI::OnNotify(TNotifyUI& msg) {
  if (msg.sType == DUI_MSGTYPE_SELECTCHANGED && msg.pSender != nullptr && records_ != nullptr) {
    const CDuiString name = msg.pSender->GetName();
    auto* option = static_cast<COptionUI*>(msg.pSender);
    CControlUI* clear = Sub(pm_, this, L"btn_clear_all");
    const bool listShown = completed_ != nullptr && completed_->GetListState() == 2;
    if (name == L"opt_complete_queue") {
      if (clear != nullptr) clear->SetVisible(option->IsSelected() && listShown);
      if (option->IsSelected()) ShowQueue(completed_);
    } else if (name == L"opt_upload_queue") {
      if (clear != nullptr) clear->SetVisible(!option->IsSelected() && listShown);
      if (option->IsSelected()) ShowQueue(uploads_);
    }
    UpdateCaptions();
  }
  if (msg.sType == DUI_MSGTYPE_CLICK && msg.pSender != nullptr && msg.pSender->GetName() == L"btn_clear_all") {
    if (UploadsInFront()) {
      uploads_->DeleteSelected();
      UpdateCaptions();
      return true;
    }
    if (completed_ != nullptr) return completed_->OnNotify(msg);
  }
  if (uploads_ != nullptr && uploads_->OnNotify(msg)) return true;
  return completed_ != nullptr && completed_->OnNotify(msg);
}

bool CloudDiskRecordUI::HandleMessage(UINT msg, WPARAM wParam, LPARAM lParam) {
  return uploads_ != nullptr && uploads_->HandleMessage(msg, wParam, lParam);
}

void CloudDiskRecordUI::Suspend() {
  if (uploads_ != nullptr) uploads_->Suspend();
  if (completed_ != nullptr) completed_->Suspend();
}

void CloudDiskRecordUI::Reset() {
  if (uploads_ != nullptr) uploads_->Reset();
  if (completed_ != nullptr) completed_->Reset();
}

}  // namespace clouddisk
