/*
 * Shows one type of cloud file as tiles and keeps the tiles in step with files_, which holds the
 * data behind them. RequestPage asks the service for a page, OperateServiceEvent appends the
 * answer to files_, and BuildItems draws all rows anew from it. Row index and files_ index are
 * meant to match, so rows and records are removed together. files_ and the paging counters are
 * changed under lock_, a plain mutex that must not be taken twice by one thread. InitPage has to
 * find the controls first; Suspend then silences the page until Reset starts it again.
 */
#include "CloudDiskUI/files_page.h"

#include "CloudDiskUI/delete_alert.h"
#include "CloudDiskUI/disk_texts.h"
#include "MsgBox/MsgTip.h"
#include "NetCore/service_data_manage.h"
#include "RequestRecord/operation_data.h"
#include "RequestRecord/request_types.h"
#include "Util/file_kinds.h"
#include "Util/size_text.h"
#include "Util/text_convert.h"
#include "Util/time_util.h"
#include "Util/window_messages.h"

using namespace DuiLib;

namespace clouddisk {
namespace {

constexpr int64_t kPageSize = 100;
// Least time between two page requests set off by scrolling, in milliseconds.
constexpr int64_t kScrollGapMs = 200;
// Within this time after a reload, further unforced reloads are dropped.
constexpr int64_t kReloadGapMs = 2000;
// Tile width and gap are unscaled; UpdateColumns applies the DPI factor before it calculates with
// them.
constexpr int kTileWidth = 120;
constexpr int kTileGap = 4;
// What the main window keeps beside the disk's pages (its side bar and margins).
constexpr int kMainWindowMargin = 318;

// Gives the pointer stored in the record's result, or null when the result holds another type, so
// an answer with a foreign payload can be turned away instead of being miscast.
template <typename T>
T* Held(OPERATION_DATA* r) {
  return r->result.IsType<T*>() ? r->result.AnyCast<T*>() : nullptr;
}

}  // namespace

CloudDiskFilesUI::CloudDiskFilesUI(CPaintManagerUI* pm, HWND owner, int pageType)
    : ContainerBaseUI(pm, owner, L"Upload\\CloudDiskFilesUI.xml"), type_(pageType) {}

// The page type is the index into this table, so the order of the words matters; a type outside 0
// to 4 gives an empty text.
std::string CloudDiskFilesUI::GetTypeText(int pageType) {
  static const char* const kTypes[] = {"all", "soft", "other", "video", "picture"};
  return pageType >= 0 && pageType < 5 ? kTypes[pageType] : "";
}

void CloudDiskFilesUI::InitPage() {
  if (pm_ == nullptr || owner_ == nullptr) return;
  fileTab_ = Sub<CTabLayoutUI>(pm_, this, L"file_tab");
  tiles_ = Sub<CTileLayoutUI>(pm_, this, L"file_tile_layout");
  selectAll_ = Sub<COptionUI>(pm_, this, L"select_all_opt");
  // These controls are looked up just to prove that the layout has them. If one is missing, the
  // page returns before Reset and sends no first request.
  for (const wchar_t* name : {L"btn_disk_unsel", L"lab_select_item_cnt", L"delete_file_btn", L"upload_file_btn",
                              L"install_to_pad_btn", L"refresh_btn"})
    if (Sub(pm_, this, name) == nullptr) return;
  if (fileTab_ == nullptr || tiles_ == nullptr || selectAll_ == nullptr) return;
  Reset();
}

void CloudDiskFilesUI::ResetPaging() {
  std::lock_guard guard(lock_);
  // Both counters start at 1 so that the first request passes the "pageNo_ > totalPage_" test
  // before the service has told the real total.
  pageNo_ = 1;
  totalPage_ = 1;
  files_.clear();
}

// Starts the page: clears the stop flag and the selection, then asks for the next page. It leaves
// rows, files_ and paging as they are; Suspend is what empties those.
void CloudDiskFilesUI::Reset() {
  stopped_ = false;
  selected_ = 0;
  lastScrollLoad_ = 0;
  lastReload_ = 0;
  UpdateSelectionDisplay();
  ShowState(false, false);
  RequestPage();
}

void CloudDiskFilesUI::Suspend() {
  selected_ = 0;
  lastScrollLoad_ = 0;
  lastReload_ = 0;
  ShowState(false, false);
  if (tiles_ != nullptr) tiles_->RemoveAll();
  UpdateSelectionDisplay();
  // With the counters back at 1 and loading_ cleared below, the RequestPage of a later Reset is
  // not held back by what ran before.
  ResetPaging();
  loading_ = false;
  ShowWaiting(false);
  // From here on service answers, window messages and control notices are ignored until Reset.
  stopped_ = true;
}

void CloudDiskFilesUI::ShowWaiting(bool show) {
  // Only the page in front waits visibly: a page behind another tab loads unseen.
  if (show && !waiting_ && IsVisible()) {
    // The animation is created at the first visible wait and kept for later ones. It covers the
    // owner from its own origin, so just the width and height of the window rectangle are used; an
    // empty rectangle creates nothing.
    RECT rc{};
    const HWND owner = static_cast<HWND>(owner_);
    if (::GetWindowRect(owner, &rc) && rc.right > rc.left && rc.bottom > rc.top)
      waiting_.Create(owner, RECT{0, 0, rc.right - rc.left, rc.bottom - rc.top});
  }
  if (waiting_) waiting_->Show(show && IsVisible());
}

// Asks for page pageNo_, unless a list request is still running or the last page has been read.
// With totalPage_ 3, the answer to page 3 sets pageNo_ to 4, and further calls return here.
void CloudDiskFilesUI::RequestPage() {
  int64_t page = 0;
  {
    std::lock_guard guard(lock_);
    if (pageNo_ > totalPage_ || loading_) return;
    page = pageNo_;
  }
  auto* r = new OPERATION_DATA(static_cast<HWND>(owner_));
  r->requestType = kReqPanFileList;
  r->post = true;
  r->encrypt = true;
  r->AddParam("type", GetTypeText(type_));
  r->AddParam("pageNo", std::to_string(page));
  r->AddParam("pageSize", std::to_string(kPageSize));
  // The answer comes back in this object. Type and page number travel with it, so the answer can
  // be matched to its page and paging can go on from the number that was asked for.
  auto* data = new CloudDiskFileListData;
  data->pageType = type_;
  data->pageNum = page;
  HoldOwnedResult(r, data);
  loading_ = true;
  CServiceDataManage::Instance()->AsyncReq(r);
  ShowWaiting(true);
}

// Takes the answers to list and delete requests. A list answer of another type returns false, so
// the page it belongs to can still take it; a delete answer is worked on by pages of any type.
bool CloudDiskFilesUI::OperateServiceEvent(OPERATION_DATA* r, bool& handled) {
  if (r == nullptr || stopped_) return false;
  handled = true;
  if (r->requestType == kReqPanFileList) {
    auto* data = Held<CloudDiskFileListData>(r);
    if (data == nullptr || data->pageType != type_) return false;
    if (r->resultCode != 0) {
      // On failure pageNo_ stays as it was, so the next request asks for the same page again. Rows
      // already read stay in view; the failure tab appears just when there are none.
      ShowState(GetRowCount() > 0, true);
    } else {
      std::lock_guard guard(lock_);
      pageNo_ = data->pageNum + 1;
      totalPage_ = data->totalPage;
      for (CloudDiskFileInfo& f : data->fileList) files_.push_back(std::move(f));
    }
    delete data;
    // The list data has just been deleted, so the result is emptied to leave no dangling pointer
    // in the record.
    r->result = Any();
    if (r->resultCode == 0) BuildItems();
    // Cleared after the rebuild, so a scroll notice arriving while the tiles are replaced cannot
    // start another request.
    loading_ = false;
    ShowWaiting(false);
    return true;
  }
  if (r->requestType == kReqPanFileDelete) {
    auto* item = Held<CloudDiskFilesItem>(r);
    if (item == nullptr) return false;
    ShowWaiting(false);
    // Code 1100003 does not end here as an error: it goes on to the removal below, where
    // item->success decides whether rows are taken out.
    if (r->resultCode != 0 && r->resultCode != 1100003) {
      ShowMsgTip(static_cast<HWND>(owner_), pm_->GetFont(4), ::Utf8ToWide(r->message), 1);
      return true;
    }
    // Every page removes the deleted files from its own rows, also files the service keeps no digest of.
    bool removed = false;
    // RemoveById stands left of "||" on purpose: the other way round, the first hit would stop the
    // remaining ids from being removed.
    if (item->success)
      for (const std::wstring& id : item->names) removed = RemoveById(id) || removed;
    if (selectAll_ != nullptr) selectAll_->Selected(GetRowCount() > 0 && AllSelected());
    // The kind is the type of the page that sent the request, so the success tip is shown by that
    // page alone and not once per page.
    if (removed && item->kind == type_)
      ShowMsgTip(static_cast<HWND>(owner_), pm_->GetFont(4), Txt("id_label_delete_success"), 1);
    BuildItems();
    // The item is not deleted and false is returned, so other pages can still read the ids from
    // the same record.
    return false;
  }
  handled = false;
  return false;
}

// Paints a row as selected or not. setOption is false when the user clicked the check box itself:
// its state is then left alone, and it stays visible even when cleared, since the pointer is over
// it. With setOption true the box is shown for selected rows only.
void CloudDiskFilesUI::SetRowLook(CControlUI* row, bool selected, bool setOption) {
  if (CControlUI* bg = Sub(pm_, row, L"file_bg_layout"))
    bg->SetBkImage(selected ? L"Upload/img/file_bg_select.png" : L"");
  if (auto* option = Sub<COptionUI>(pm_, row, L"list_item_select_opt")) {
    // A clicked option turns itself after its click is told.
    if (setOption) option->Selected(selected, false);
    option->SetVisible(selected || !setOption);
  }
}

void CloudDiskFilesUI::SetPos(RECT rc, bool needInvalidate) {
  ContainerBaseUI::SetPos(rc, needInvalidate);
  // The window's size notice comes before the layout moves: the columns follow the new width here too, and
  // the tiles are laid out again at once, since no later layout pass is asked for from inside this one.
  if (UpdateColumns()) ContainerBaseUI::SetPos(rc, needInvalidate);
}

// Sets the number of columns from the width at hand and returns true when columns or gap changed,
// which tells SetPos to lay out again. A width too small for one tile changes nothing.
bool CloudDiskFilesUI::UpdateColumns() {
  if (tiles_ == nullptr || pm_ == nullptr) return false;
  CDPI* dpi = pm_->GetDPIObj();
  auto scaled = [dpi](int value) { return dpi != nullptr ? dpi->Scale(value) : value; };
  const int tile = scaled(kTileWidth);
  const int gap = scaled(kTileGap);
  const RECT pos = tiles_->GetPos();
  const RECT inset = tiles_->GetInset();
  int available = pos.right - pos.left - inset.left - inset.right;
  if (pos.left < 0 || pos.right < 1 || pos.right - pos.left < 1) {
    // Not laid out yet (its tab hidden): what the main window leaves for the pages.
    RECT main{};
    if (!::GetWindowRect(static_cast<HWND>(owner_), &main)) return false;
    const RECT padding = tiles_->GetPadding();
    available =
        main.right - main.left - scaled(kMainWindowMargin) - padding.left - padding.right - inset.left - inset.right;
  }
  // The last tile needs no gap after it, so one gap is added to the width before dividing.
  // Unscaled, 1000 wide gives 1004 / 124 = 8 columns, which take 8 * 120 + 7 * 4 = 988.
  const int columns = (available + gap) / (tile + gap);
  if (columns <= 0 || (columns == tiles_->GetColumns() && tiles_->GetChildPadding() == gap)) return false;
  tiles_->SetChildPadding(kTileGap);  // the layout scales its padding itself
  tiles_->SetColumns(columns);
  return true;
}

// Draws all rows anew from files_. Selection survives this because it is kept in the records and
// not in the controls.
void CloudDiskFilesUI::BuildItems() {
  if (tiles_ == nullptr) return;
  tiles_->RemoveAll();
  UpdateColumns();
  std::vector<CloudDiskFileInfo> files;
  {
    std::lock_guard guard(lock_);
    // The rows are built from a copy, so lock_ is free while controls are made and while the
    // listener is called at the end; either may lead back into methods that take it.
    files = files_;
  }
  for (const CloudDiskFileInfo& f : files) {
    CControlUI* row = CreateControlFromXml(L"Upload\\CloudDiskFilesItem.xml");
    if (row == nullptr) continue;
    const std::wstring id = std::to_wstring(f.id);
    row->AddCustomAttribute(L"FILEMD5", ::Utf8ToWide(f.md5).c_str());
    row->AddCustomAttribute(L"FILEID", id.c_str());
    if (CControlUI* name = Sub(pm_, row, L"file_name_label")) {
      name->SetText(f.fileName.c_str());
      name->SetToolTip(f.fileName.c_str());
    }
    if (CControlUI* size = Sub(pm_, row, L"file_size_label"))
      size->SetText(CommonUtil::FormatFileSize(f.fileSize).c_str());
    if (CControlUI* time = Sub(pm_, row, L"file_time_label")) time->SetText(FinishTimeText(f.finishTime).c_str());
    if (CControlUI* icon = Sub(pm_, row, L"file_ctr")) {
      if (f.iconUrl.empty()) {
        icon->SetBkImage(CommonUtil::GetFileIconBigPath(f.fileName).c_str());
      } else {
        icon->SetFixedWidth(54);
        icon->SetFixedHeight(54);
        icon->SetAttribute(L"padding", L"0,9,0,0");
        icon->SetAttribute(L"url", ::Utf8ToWide(f.iconUrl).c_str());
      }
    }
    // The check box carries the id as well, because a click names the box as sender and OnNotify
    // reads the id from there.
    if (CControlUI* option = Sub(pm_, row, L"list_item_select_opt")) option->AddCustomAttribute(L"FILEID", id.c_str());
    // Tiles are added in the order of files_, as SelectAll, SetItemSelected and RemoveById use a
    // row's index to reach its record.
    tiles_->Add(row);
    SetRowLook(row, f.selected, true);
  }
  if (selectAll_ != nullptr) selectAll_->SetEnabled(GetRowCount() > 0);
  ShowState(GetRowCount() > 0, false);
  if (notify_ != nullptr) notify_->OnFilesChanged();
}

void CloudDiskFilesUI::ShowState(bool hasItems, bool failed) {
  const bool showSelection = hasItems && selected_ > 0;
  if (CControlUI* c = Sub(pm_, this, L"lab_select_item_cnt")) c->SetVisible(showSelection);
  if (CControlUI* c = Sub(pm_, this, L"delete_file_btn")) c->SetVisible(showSelection);
  // Tab 2 holds the tiles, tab 1 the failure view, tab 0 the empty view. Items win over a failure:
  // hasItems and failed both true still gives tab 2.
  if (fileTab_ != nullptr) fileTab_->SelectItem(hasItems ? 2 : (failed ? 1 : 0));
}

void CloudDiskFilesUI::UpdateSelectionDisplay() {
  if (CControlUI* label = Sub(pm_, this, L"lab_select_item_cnt")) {
    label->SetText(TxtWith("id_text_items_selected", std::to_wstring(selected_)).c_str());
    label->SetVisible(selected_ >= 1);
  }
  if (CControlUI* del = Sub(pm_, this, L"delete_file_btn")) del->SetVisible(selected_ >= 1);
  if (selectAll_ == nullptr) return;
  // With 3 of 10 rows selected the box gets its half-filled image, with none the plain one. When
  // all are selected the normal image is left as it is.
  if (selected_ > 0 && selected_ < GetRowCount())
    selectAll_->SetNormalImage(L"file='Style/img/opt18-half.png' dest='4,4,22,22'");
  else if (selected_ == 0)
    selectAll_->SetNormalImage(L"file='Style/img/opt18.png' dest='4,4,22,22'");
}

bool CloudDiskFilesUI::AllSelected() const {
  std::lock_guard guard(lock_);
  for (const CloudDiskFileInfo& f : files_)
    if (!f.selected) return false;
  // An empty list does not count as fully selected, so "select all" is not ticked over nothing.
  return !files_.empty();
}

void CloudDiskFilesUI::SelectAll(bool select) {
  selected_ = 0;
  std::lock_guard guard(lock_);
  // GetRowCount takes no lock, so it may be called while lock_ is held. The loop stops at the
  // shorter of rows and records, and runs zero times without a tile layout.
  for (int i = 0; i < GetRowCount() && i < static_cast<int>(files_.size()); ++i) {
    SetRowLook(tiles_->GetItemAt(i), select, true);
    files_[static_cast<size_t>(i)].selected = select;
  }
  if (select) selected_ = GetRowCount();
}

// Marks the first row with this id, in its look and its record, and moves the counter by one. It
// does not check whether the state really changes, so callers must pass an actual change.
void CloudDiskFilesUI::SetItemSelected(bool select, const std::wstring& fileId) {
  if (fileId.empty() || tiles_ == nullptr) return;
  for (int i = 0; i < GetRowCount(); ++i) {
    CControlUI* row = tiles_->GetItemAt(i);
    if (Attr(row, L"FILEID") != fileId) continue;
    SetRowLook(row, select, false);
    {
      std::lock_guard guard(lock_);
      if (static_cast<size_t>(i) < files_.size()) files_[static_cast<size_t>(i)].selected = select;
    }
    if (select)
      ++selected_;
    else if (selected_ > 0)
      --selected_;
    return;
  }
}

// Removes the row and the record at the same index and returns whether a row had the id. The
// counter goes down if the file was selected.
bool CloudDiskFilesUI::RemoveById(const std::wstring& fileId) {
  if (fileId.empty() || tiles_ == nullptr) return false;
  for (int i = 0; i < GetRowCount(); ++i) {
    if (Attr(tiles_->GetItemAt(i), L"FILEID") != fileId) continue;
    tiles_->RemoveAt(i);
    std::string md5;
    {
      std::lock_guard guard(lock_);
      if (static_cast<size_t>(i) < files_.size()) {
        if (files_[static_cast<size_t>(i)].selected && selected_ > 0) --selected_;
        md5 = files_[static_cast<size_t>(i)].md5;
        files_.erase(files_.begin() + i);
      }
    }
    // Told after lock_ is released, so the listener may call back into the page. A file without a
    // digest gives no notice.
    if (!md5.empty() && notify_ != nullptr) notify_->OnFileDeleted(md5);
    return true;
  }
  return false;
}

void CloudDiskFilesUI::DeleteSelected() {
  // Selection is matched by index, so nothing is deleted while rows and records differ in number.
  if (tiles_ == nullptr || GetRowCount() != static_cast<int>(files_.size())) return;
  auto* item = new CloudDiskFilesItem;
  item->kind = type_;
  std::string ids;
  {
    std::lock_guard guard(lock_);
    for (const CloudDiskFileInfo& f : files_) {
      if (!f.selected) continue;
      ids += std::to_string(f.id) + ",";
      item->names.push_back(std::to_wstring(f.id));
    }
  }
  if (ids.empty()) {
    // No request has taken the item over yet, so it must be freed here.
    delete item;
    return;
  }
  // Drops the comma after the last id: "12,15," is sent as "12,15".
  ids.pop_back();
  auto* r = new OPERATION_DATA(static_cast<HWND>(owner_));
  r->requestType = kReqPanFileDelete;
  r->post = true;
  r->encrypt = true;
  r->AddParam("ids", ids);
  HoldOwnedResult(r, item);
  CServiceDataManage::Instance()->AsyncReq(r);
  ShowWaiting(true);
}

void CloudDiskFilesUI::Reload(bool forced) {
  const int64_t now = GetCurrentTimeMs();
  // After a reload at 10000, an unforced one at 11500 is dropped and one at 12000 runs. Zero means
  // no reload yet. A clock that went back also drops unforced calls; a forced call passes both
  // tests.
  if (!forced && lastReload_ != 0 && now >= lastReload_ && now - lastReload_ < kReloadGapMs) return;
  if (!forced && now < lastReload_) return;
  lastReload_ = now;
  if (tiles_ != nullptr) tiles_->RemoveAll();
  if (selectAll_ != nullptr) selectAll_->Selected(false);
  selected_ = 0;
  ResetPaging();
  lastScrollLoad_ = 0;
  UpdateSelectionDisplay();
  RequestPage();
}

bool CloudDiskFilesUI::HandleMessage(UINT msg, WPARAM, LPARAM) {
  if (msg == kMsgCloudFilesChanged && !stopped_) Reload(false);
  return false;
}

bool CloudDiskFilesUI::OnNotify(TNotifyUI& msg) {
  if (msg.pSender == nullptr || stopped_) return false;
  const std::wstring name = msg.pSender->GetName().GetData();
  if (msg.sType == DUI_MSGTYPE_WINDOWSIZE) {
    BuildItems();
    return false;
  }
  if (msg.sType == DUI_MSGTYPE_CLICK) {
    // Pages of all types load the same layout, so control names do not tell them apart; visibility
    // limits a click to the page in front.
    if (!IsVisible()) return false;
    if (name == L"delete_file_btn") {
      CloudDiskAlertUI alert(static_cast<HWND>(owner_), 0);
      alert.ShowModal();
      if (alert.IsConfirmed()) DeleteSelected();
      return true;
    }
    if (name == L"refresh_btn" || name == L"file_net_refresh_btn") {
      Reload(true);
      return true;
    }
    if (name == L"select_all_opt") {
      // The click is told before the option turns, so the state it is about to take is the
      // opposite of IsSelected. The same holds for a row's check box below.
      SelectAll(!selectAll_->IsSelected());
      UpdateSelectionDisplay();
      return true;
    }
    if (name == L"btn_disk_unsel") {
      selectAll_->Selected(false);
      SelectAll(false);
      UpdateSelectionDisplay();
      return true;
    }
    if (name == L"list_item_select_opt") {
      SetItemSelected(!static_cast<COptionUI*>(msg.pSender)->IsSelected(), Attr(msg.pSender, L"FILEID"));
      UpdateSelectionDisplay();
      if (GetRowCount() > 0) selectAll_->Selected(AllSelected());
      return true;
    }
    return false;
  }
  if (msg.sType == DUI_MSGTYPE_SCROLL && msg.pSender == tiles_) {
    const SIZE range = tiles_->GetScrollRange();
    const SIZE pos = tiles_->GetScrollPos();
    const int64_t now = GetCurrentTimeMs();
    // Loads more once the view is at the bottom. After a load at 5000, notices up to 5199 are
    // ignored, since one scroll movement can send several.
    if (range.cy > 0 && pos.cy >= range.cy && (lastScrollLoad_ == 0 || now - lastScrollLoad_ >= kScrollGapMs)) {
      lastScrollLoad_ = now;
      RequestPage();
    }
    return false;
  }
  if (msg.sType == DUI_MSGTYPE_MOUSEENTER && name == L"item_layout") {
    if (CControlUI* option = Sub(pm_, msg.pSender->GetParent(), L"list_item_select_opt")) option->SetVisible(true);
  } else if (msg.sType == DUI_MSGTYPE_MOUSELEAVE && name == L"item_layout") {
    auto* option = Sub<COptionUI>(pm_, msg.pSender->GetParent(), L"list_item_select_opt");
    // The check box lies over the hover area: the pointer going onto it keeps it.
    if (option != nullptr && !option->IsSelected() && pm_->FindControl(pm_->GetMousePos()) != option)
      option->SetVisible(false);
  }
  return false;
}

void CloudDiskFilesUI::CollectSelected(std::vector<std::pair<std::string, std::string>>& out) const {
  // Files count as selected only while the tile tab is in front; otherwise out is left untouched.
  // Found files are appended, so earlier entries stay.
  if (fileTab_ == nullptr || fileTab_->GetCurSel() != 2) return;
  std::lock_guard guard(lock_);
  for (const CloudDiskFileInfo& f : files_)
    if (f.selected) out.emplace_back(std::to_string(f.id), W2U(f.fileName));
}

void CloudDiskFilesUI::SetPadCount(int count) {
  // Without a pad there is no target, so both buttons are disabled at a count of 0.
  for (const wchar_t* name : {L"install_to_pad_btn", L"upload_file_btn"})
    if (CControlUI* c = Sub(pm_, this, name)) c->SetEnabled(count > 0);
}

int CloudDiskFilesUI::GetRowCount() const { return tiles_ != nullptr ? tiles_->GetCount() : 0; }

}  // namespace clouddisk
