/*
 * Shows finished uploads as rows and keeps a parallel vector of entries, which is written to the
 * user's file after an addition or a deletion by click. Rows stand newest first and entries_
 * oldest first, so row i belongs to entry count - 1 - i, and the deletions rely on this mirror
 * order. InitPage finds the controls and calls Reset, which reloads the file; Suspend empties the
 * page and leaves the file alone. lock_ guards entries_ only; the controls and selected_ are used
 * without it. Clicks arrive in OnNotify, which changes the rows first and then refreshes the
 * selection display.
 */
#include "CloudDiskUI/completed_list.h"

#include <algorithm>

#include "Util/algorithm.h"
#include "Util/file_kinds.h"
#include "Util/size_text.h"
#include "Util/text_convert.h"
#include "Util/time_util.h"

using namespace DuiLib;

namespace clouddisk {
namespace {

// The offset is added before gmtime_r, so the machine's time zone plays no part: 0 ms gives
// "1970/01/01 08:00:00 ". A time that cannot be converted gives an empty text.
std::wstring EntryTime(int64_t ms) {
  // Seconds shown as the service's time of UTC+8.
  const std::time_t seconds = static_cast<std::time_t>(ms / 1000 + 28800);
  std::tm tm{};
  if (gmtime_r(&seconds, &tm) == nullptr) return L"";
  wchar_t text[40];
  std::wcsftime(text, 40, L"%Y/%m/%d %H:%M:%S ", &tm);
  return text;
}

}  // namespace

CompletedListUI::CompletedListUI(CPaintManagerUI* pm, HWND owner)
    : ContainerBaseUI(pm, owner, L"Upload\\CloudDiskCompeleteUI.xml") {}

void CompletedListUI::InitPage() {
  if (pm_ == nullptr || owner_ == nullptr) return;
  list_ = Sub<CContainerUI>(pm_, this, L"file_upload_complete_task_list");
  layout_ = Sub<CTabLayoutUI>(pm_, this, L"record_layout");
  sizeLabel_ = Sub(pm_, this, L"select_size_label");
  allOption_ = Sub<COptionUI>(pm_, this, L"compelte_all_opt");
  // All four controls must be found before Reset runs; otherwise no entries are loaded.
  if (list_ == nullptr || layout_ == nullptr || sizeLabel_ == nullptr || allOption_ == nullptr) return;
  Reset();
}

// Rows and entries are both emptied before LoadList appends to them, so a repeated call does not
// double the list. LoadList asks for the path anew and so reads the file of the user signed in
// now.
void CompletedListUI::Reset() {
  stopped_ = false;
  selected_ = 0;
  if (list_ != nullptr) list_->RemoveAll();
  {
    std::lock_guard guard(lock_);
    entries_.clear();
  }
  LoadList();
  UpdateSelectionDisplay();
}

// Nothing is saved here: writing the emptied entries would overwrite the stored list.
void CompletedListUI::Suspend() {
  stopped_ = true;
  selected_ = 0;
  if (list_ != nullptr) list_->RemoveAll();
  UpdateSelectionDisplay();
  std::lock_guard guard(lock_);
  entries_.clear();
}

int CompletedListUI::AddCompleted(const std::string& idSource, const std::wstring& name, int64_t size, int64_t timeMs,
                                  int type) {
  if (idSource.empty() || name.empty() || size < 0 || timeMs < 0) return -1;
  CompletedEntry entry{type == 1, size, timeMs, util::algorithm::Instance()->Md5Hex(idSource), name};
  // The row comes first, because an entry without a row would shift the mirror order that
  // deletions count on.
  if (AddRow(entry) != 0) return -1;
  {
    // The guard ends with this block because SaveList locks lock_ again through Entries, and one
    // thread must not lock a std::mutex twice.
    std::lock_guard guard(lock_);
    entries_.push_back(entry);
  }
  // This leaves even page 1, which UpdateSelectionDisplay would keep.
  if (layout_ != nullptr) layout_->SelectItem(2);
  SaveList();
  UpdateSelectionDisplay();
  return 0;
}

// The host hears the new count before the caller appends the entry, so Entries() read inside that
// callback is still one short.
int CompletedListUI::AddRow(const CompletedEntry& entry) {
  if (list_ == nullptr) return -1;
  CControlUI* row = CreateControlFromXml(L"Upload\\CloudDiskCompelteItem.xml");
  if (row == nullptr) return -1;
  auto* option = Sub<COptionUI>(pm_, row, L"compelte_select_opt");
  CControlUI* name = Sub(pm_, row, L"file_name_label");
  CControlUI* icon = Sub(pm_, row, L"file_ctrl");
  CControlUI* size = Sub(pm_, row, L"file_size_label");
  CControlUI* time = Sub(pm_, row, L"file_time_label");
  CControlUI* del = Sub(pm_, row, L"complete_item_delete_btn");
  if (!option || !name || !icon || !size || !time || !del) {
    // The list takes the row only at AddAt, so until then a failed lookup has to delete it here.
    delete row;
    return -1;
  }
  name->SetText(entry.name.c_str());
  name->SetToolTip(entry.name.c_str());
  icon->SetBkImage(CommonUtil::GetFileIconPath(entry.name).c_str());
  size->SetText(CommonUtil::FormatFileSize(entry.size).c_str());
  time->SetText(EntryTime(entry.time).c_str());
  const std::wstring id = ::Utf8ToWide(entry.id);
  option->AddCustomAttribute(L"FILEID", id.c_str());
  // OnNotify reads the id from the clicked button, and DeleteEntry finds the row by the same
  // attribute.
  del->AddCustomAttribute(L"FILEID", id.c_str());
  row->AddCustomAttribute(L"FILEID", id.c_str());
  list_->AddAt(row, 0);
  Counted();
  return 0;
}

bool CompletedListUI::RowSelected(CControlUI* row) {
  auto* option = Sub<COptionUI>(pm_, row, L"compelte_select_opt");
  return option != nullptr && option->IsSelected();
}

// Removes the topmost match only, which is the newest one if an id occurs twice.
void CompletedListUI::DeleteEntry(const std::wstring& fileId) {
  if (list_ == nullptr) return;
  for (int i = 0; i < list_->GetCount(); ++i) {
    CControlUI* row = list_->GetItemAt(i);
    CControlUI* del = Sub(pm_, row, L"complete_item_delete_btn");
    if (del == nullptr || Attr(del, L"FILEID") != fileId) continue;
    // The selection is read before RemoveAt, after which the row may no longer exist.
    if (RowSelected(row) && selected_ > 0) --selected_;
    // Rows are newest first, entries oldest first.
    const size_t entry = static_cast<size_t>(list_->GetCount() - 1 - i);
    list_->RemoveAt(i);
    std::lock_guard guard(lock_);
    if (entry < entries_.size()) entries_.erase(entries_.begin() + static_cast<std::ptrdiff_t>(entry));
    break;
  }
  // The guard inside the loop is gone by now, so the host can call Entries() from this notice.
  Counted();
}

// Walks from the bottom so that a removal does not move the rows still to be visited. The count is
// read afresh each time: with entries a, b, c, d and rows d, c, b, a, removing row 2 gives entry 4
// - 1 - 2 = 1 (b); row 1 then gives 3 - 1 - 1 = 1, which is now c. Saving is left to the caller.
void CompletedListUI::DeleteSelectedEntries() {
  if (list_ == nullptr) return;
  for (int i = list_->GetCount() - 1; i >= 0; --i) {
    if (!RowSelected(list_->GetItemAt(i))) continue;
    const size_t entry = static_cast<size_t>(list_->GetCount() - 1 - i);
    list_->RemoveAt(i);
    if (selected_ > 0) --selected_;
    std::lock_guard guard(lock_);
    if (entry < entries_.size()) entries_.erase(entries_.begin() + static_cast<std::ptrdiff_t>(entry));
  }
  Counted();
}

bool CompletedListUI::OnNotify(TNotifyUI& msg) {
  if (msg.sType != DUI_MSGTYPE_CLICK || msg.pSender == nullptr || list_ == nullptr) return false;
  const std::wstring name = msg.pSender->GetName().GetData();
  if (name == L"complete_item_delete_btn") {
    const std::wstring id = Attr(msg.pSender, L"FILEID");
    if (!id.empty()) {
      DeleteEntry(id);
      UpdateSelectionDisplay();
      SaveList();
    }
    return true;
  }
  if (name == L"btn_clear_all") {
    DeleteSelectedEntries();
    UpdateSelectionDisplay();
    SaveList();
    return true;
  }
  if (name == L"compelte_select_opt") {
    // The click comes before the option changes.
    auto* option = static_cast<COptionUI*>(msg.pSender);
    if (option->IsSelected()) {
      if (selected_ > 0) --selected_;
      allOption_->Selected(false);
    } else {
      // With three rows and two selected, a click on the third makes this 3, and the select-all
      // option turns on too.
      ++selected_;
      if (list_->GetCount() > 0 && selected_ >= list_->GetCount()) allOption_->Selected(true);
    }
    UpdateSelectionDisplay();
    return true;
  }
  if (name == L"compelte_all_opt") {
    // The option still holds its old state at the click, so the negation is the state it is about
    // to take.
    const bool select = !allOption_->IsSelected();
    for (int i = 0; i < list_->GetCount(); ++i)
      if (auto* option = Sub<COptionUI>(pm_, list_->GetItemAt(i), L"compelte_select_opt"))
        option->Selected(select, false);
    selected_ = select ? list_->GetCount() : 0;
    UpdateSelectionDisplay();
    return true;
  }
  return false;
}

int CompletedListUI::GetRowCount() const { return list_ != nullptr ? list_->GetCount() : 0; }

int CompletedListUI::GetListState() const { return layout_ != nullptr ? layout_->GetCurSel() : 2; }

// Page 1 stands for no pads, page 2 for a list with rows and page 0 for an empty one.
void CompletedListUI::ShowDeviceState(int padCount) {
  if (layout_ == nullptr) return;
  if (padCount < 1)
    layout_->SelectItem(1);
  else
    layout_->SelectItem(GetRowCount() > 0 ? 2 : 0);
}

// Returns a copy made under the lock, so the caller can walk it while the list changes.
std::vector<CompletedEntry> CompletedListUI::Entries() const {
  std::lock_guard guard(lock_);
  return entries_;
}

void CompletedListUI::LoadList() {
  for (CompletedEntry& entry : LoadCompletedList(CompletedListPath())) {
    if (AddRow(entry) != 0) continue;
    std::lock_guard guard(lock_);
    entries_.push_back(std::move(entry));
  }
}

// The path is that of the user signed in at this moment, so entries_ must already be that user's;
// Reset brings them in line.
void CompletedListUI::SaveList() { SaveCompletedList(CompletedListPath(), Entries()); }

void CompletedListUI::UpdateSelectionDisplay() {
  if (list_ == nullptr) return;
  // Page 1 stays until ShowDeviceState or AddCompleted chooses another, so a mere selection change
  // cannot hide it.
  if (layout_ != nullptr && layout_->GetCurSel() != 1) layout_->SelectItem(GetRowCount() > 0 ? 2 : 0);
  if (GetRowCount() == 0 && allOption_ != nullptr) allOption_->Selected(false);
  if (sizeLabel_ != nullptr)
    sizeLabel_->SetText(selected_ > 0 ? TxtWith("id_label_selected_num", std::to_wstring(selected_)).c_str() : L"");
}

void CompletedListUI::Counted() {
  if (host_ != nullptr) host_->OnCountChanged(kCountCompleted, GetRowCount());
}

}  // namespace clouddisk
