/*
 * Keeps finished pad transfers as list rows and as records_, and writes the records to the user's
 * history file after changes. AddHistoryItem fills both, from the file or from a new report;
 * DeleteItem takes from both. Records are appended while rows are inserted on top, so the two run
 * in opposite order and are matched by upload id, not by index. Saves work on a copy of the
 * records and run on a single worker thread.
 */
#include "CloudDiskUI/install_history_page.h"

#include <algorithm>
#include <condition_variable>
#include <future>

#include "CloudDiskUI/install_history_store.h"
#include "CloudDiskUI/install_queue_page.h"
#include "Util/file_kinds.h"
#include "Util/size_text.h"
#include "Util/string_util.h"
#include "Util/text_convert.h"
#include "Util/time_util.h"

using namespace DuiLib;

namespace clouddisk {

InstallHistoryPageUI::InstallHistoryPageUI(ICloudDiskListUI* host, CPaintManagerUI* pm, HWND owner)
    : ContainerBaseUI(pm, owner, L"Upload/InstallHistoryPageUI.xml"), host_(host) {
  worker_.SetName("install_history_save");
  // One thread keeps the saves in order, so an older list cannot overwrite a newer one; FlushSaves
  // relies on this too.
  worker_.init(1);
}

InstallHistoryPageUI::~InstallHistoryPageUI() {
  // Flushed before the worker is stopped, so that saves still queued reach the file.
  FlushSaves();
  worker_.Stop();
}

// Queues a marker task behind the saves and waits until it runs; by then the earlier tasks are
// done. It must not be called from a worker task, which would wait for itself.
void InstallHistoryPageUI::FlushSaves() {
  auto done = std::make_shared<std::promise<void>>();
  auto future = done->get_future();
  worker_.AddTask([done] { done->set_value(); });
  future.wait();
}

void InstallHistoryPageUI::InitPage() {
  layout_ = Sub<CTabLayoutUI>(pm_, this, L"record_layout");
  list_ = Sub<CContainerUI>(pm_, this, L"file_upload_complete_task_list");
  sizeLabel_ = Sub(pm_, this, L"select_size_label");
  allOption_ = Sub<COptionUI>(pm_, this, L"install_compelte_all_opt");
  if (list_ == nullptr || layout_ == nullptr || sizeLabel_ == nullptr || allOption_ == nullptr) {
    // A null list_ marks the page as unusable: the public methods and OnNotify test it before they
    // touch the other controls.
    list_ = nullptr;
    return;
  }
  LoadHistory();
}

void InstallHistoryPageUI::Reload() {
  if (list_ == nullptr) return;
  list_->RemoveAll();
  {
    std::lock_guard guard(lock_);
    records_.clear();
  }
  LoadHistory();
  UpdateSelectedLabel();
  // Needed even though adding a row reports the count: an empty history adds no row, and the host
  // would keep the old number.
  Counted();
}

void InstallHistoryPageUI::LoadHistory() {
  // Read without saving, as the records have just come from the file. Records A, B, C end up as
  // rows C, B, A.
  for (const TaskStateReport& r : LoadInstallHistory(InstallHistoryPath())) AddHistoryItem(r, false);
}

int InstallHistoryPageUI::GetRowCount() const { return list_ != nullptr ? list_->GetCount() : 0; }

int InstallHistoryPageUI::GetListState() const { return layout_ != nullptr ? layout_->GetCurSel() : 0; }

std::vector<TaskStateReport> InstallHistoryPageUI::Records() const {
  std::lock_guard guard(lock_);
  return records_;
}

void InstallHistoryPageUI::Counted() {
  if (host_ != nullptr) host_->OnCountChanged(kCountInstallHistory, GetRowCount());
}

// Adds the record and its row together; if the row cannot be created, neither is added.
void InstallHistoryPageUI::AddHistoryItem(const TaskStateReport& report, bool save) {
  if (report.state != kPadInstalled || list_ == nullptr) return;
  layout_->SelectItem(2);
  CControlUI* row = CreateControlFromXml(L"Upload/InstallHistoryPageItem.xml");
  if (row == nullptr) return;
  const std::wstring id = std::to_wstring(report.uploadId);
  row->SetUserData(id.c_str());
  row->AddCustomAttribute(L"groupId", std::to_wstring(report.padId).c_str());
  {
    std::lock_guard guard(lock_);
    records_.push_back(report);
  }
  // Must follow the push_back, because the save copies records_ at this moment.
  if (save) SaveHistoryAsync();
  list_->AddAt(row, 0);
  const std::wstring name = util::StringU::GetFileName(report.path);
  if (CControlUI* c = Sub(pm_, row, L"file_name_label")) {
    c->SetText(name.c_str());
    c->SetToolTip(name.c_str());
  }
  if (CControlUI* c = Sub(pm_, row, L"file_ctrl")) c->SetBkImage(CommonUtil::GetFileIconPath(name).c_str());
  if (CControlUI* c = Sub(pm_, row, L"file_size_label"))
    c->SetText(CommonUtil::FormatFileSize(report.fileSize).c_str());
  if (CControlUI* c = Sub(pm_, row, L"file_time_label"))
    c->SetText(::Utf8ToWide(util::time::Instance()->FormatDateTime(report.finishTime)).c_str());
  // The button carries the upload id too, since its click is handled from the sender alone.
  if (CControlUI* c = Sub(pm_, row, L"install_complete_item_delete_btn")) c->SetUserData(id.c_str());
  Counted();
}

void InstallHistoryPageUI::SaveHistoryAsync() {
  // The path is asked at each save: the records belong to whoever is signed in now.
  const std::wstring path = InstallHistoryPath();
  // The worker gets its own copy, so the list can change while the file is written. Records takes
  // lock_, which must therefore be free here.
  std::vector<TaskStateReport> records = Records();
  worker_.AddTask([path, records = std::move(records)] { SaveInstallHistory(path, records); });
}

void InstallHistoryPageUI::DeleteItem(CControlUI* row) {
  // The id is copied before the row is removed, as the control may no longer exist afterwards.
  // Saving is left to the callers, so several deletions cost one write.
  const std::wstring id = row->GetUserData().GetData();
  list_->Remove(row);
  {
    std::lock_guard guard(lock_);
    records_.erase(std::remove_if(records_.begin(), records_.end(),
                                  [&](const TaskStateReport& r) { return std::to_wstring(r.uploadId) == id; }),
                   records_.end());
  }
  Counted();
}

void InstallHistoryPageUI::DeleteByUserData(const std::wstring& text) {
  // Runs from the end because a removal shifts the rows behind it; going forward would skip one.
  for (int i = list_->GetCount() - 1; i >= 0; --i)
    if (CControlUI* row = list_->GetItemAt(i); row->GetUserData().GetData() == text) DeleteItem(row);
  SaveHistoryAsync();
}

int InstallHistoryPageUI::TickedRows() const {
  int n = 0;
  for (int i = 0; i < GetRowCount(); ++i)
    if (auto* tick = Sub<COptionUI>(pm_, list_->GetItemAt(i), L"install_compelte_select_opt");
        tick && tick->IsSelected())
      ++n;
  return n;
}

void InstallHistoryPageUI::DeleteSelected() {
  if (list_ == nullptr) return;
  // The rows are collected first and deleted afterwards, so the indexes stay valid during the
  // search.
  std::vector<CControlUI*> ticked;
  for (int i = 0; i < list_->GetCount(); ++i)
    if (auto* tick = Sub<COptionUI>(pm_, list_->GetItemAt(i), L"install_compelte_select_opt");
        tick && tick->IsSelected())
      ticked.push_back(list_->GetItemAt(i));
  if (!ticked.empty() && static_cast<int>(ticked.size()) == list_->GetCount()) allOption_->Selected(false, false);
  for (CControlUI* row : ticked) DeleteItem(row);
  UpdateSelectedLabel();
  SaveHistoryAsync();
}

void InstallHistoryPageUI::UpdateSelectedLabel() {
  if (list_ == nullptr) return;
  // Tab 1 is set by ShowRecordState for values below 1 and is left in place here; otherwise the
  // tab follows whether there are rows.
  if (layout_->GetCurSel() != 1) layout_->SelectItem(GetRowCount() > 0 ? 2 : 0);
  const int ticked = TickedRows();
  sizeLabel_->SetText(ticked > 0 ? TxtWith("id_label_selected_num", std::to_wstring(ticked)).c_str() : L"");
}

void InstallHistoryPageUI::ShowRecordState(int value) {
  if (layout_ == nullptr) return;
  if (value < 1)
    layout_->SelectItem(1);
  else
    layout_->SelectItem(GetRowCount() > 0 ? 2 : 0);
}

bool InstallHistoryPageUI::OnNotify(TNotifyUI& msg) {
  if (msg.pSender == nullptr || list_ == nullptr) return false;
  const std::wstring name = msg.pSender->GetName().GetData();
  if (msg.sType == DUI_MSGTYPE_CLICK && name == L"install_complete_item_delete_btn") {
    // The id is passed as a string copy, so it outlives the clicked button, which goes away with
    // its row.
    DeleteByUserData(msg.pSender->GetUserData().GetData());
    UpdateSelectedLabel();
  } else if (msg.sType == DUI_MSGTYPE_SELECTCHANGED && name == L"install_compelte_select_opt") {
    const int ticked = TickedRows();
    // Ticked for 3 of 3 rows, cleared for 2 of 3 and for an empty list. The second argument,
    // false, sets the state without a new select notice, which would otherwise come back here and
    // change all rows.
    allOption_->Selected(ticked > 0 && ticked == GetRowCount(), false);
    UpdateSelectedLabel();
  } else if (msg.sType == DUI_MSGTYPE_SELECTCHANGED && name == L"install_compelte_all_opt") {
    for (int i = 0; i < list_->GetCount(); ++i)
      if (auto* tick = Sub<COptionUI>(pm_, list_->GetItemAt(i), L"install_compelte_select_opt"))
        tick->Selected(allOption_->IsSelected(), false);
    UpdateSelectedLabel();
  }
  return false;
}

}  // namespace clouddisk
