/*
 * Turns the window's notifications into actions of the search board: Notify picks out the board's
 * own controls and leads their clicks, keys and focus changes to opening, closing, filtering or
 * searching. The chosen filter codes live in the user data of the three filter buttons;
 * SingleSearch reads them there and ResetFilter empties them, so a search goes by the buttons and
 * not by the pop-ups' ticks. CheckResetButton has to run after a change of name or filter, as it
 * keeps the grade filter and the reset button in step. Terms leave through the owner, and a batch
 * search also keeps its names for BatchNames().
 */
#include "devicelist/SearchManager.h"

#include "MsgBox/MsgTip.h"
#include "Util/report.h"
#include "Util/text_convert.h"
#include "devicelist/device_texts.h"
#include "devicelist/search_terms.h"
#include "duilib/Control/UIButton.h"
#include "duilib/Control/UIEdit.h"

using namespace DuiLib;

namespace {

// The board's height closed (its opening button) and open (with the search page).
constexpr int kClosedHeight = 30;
constexpr int kOpenHeight = 168;
constexpr int kHistoryRowHeight = 26;

constexpr wchar_t kArrowPlain[] = L"file='MainUI/img/tree-b-hor.png' dest='60,9,72,21'";
// Parts of the device area hidden while the board is open; ShowTreeParts finds them by name in the
// whole window and passes over a name the skin lacks.
const wchar_t* const kTreeParts[] = {L"vlay_group", L"vlay_grp_left_header", L"hlay_state", L"vlay_left_sel_all",
                                     L"vlay_left_search_empty"};

// Builds one-line JSON, so quotes in a typed name are escaped. With searchType "padName" and nums
// 3 it gives {"nums":3,"searchType":"padName"}, the keys sorted by Json::Value.
std::string ReportParams(std::initializer_list<std::pair<const char*, Json::Value>> members) {
  Json::Value v(Json::objectValue);
  for (const auto& [key, value] : members) v[key] = value;
  Json::StreamWriterBuilder w;
  w["indentation"] = "";
  return Json::writeString(w, v);
}

}  // namespace

SearchManager::SearchManager(CPaintManagerUI* pm, SearchBoardOwner* owner)
    : ContainerImpBase(pm, L"DeviceUI/SearchManagerUI.xml"), owner_(owner) {
  // The base constructor cannot reach this class's override, so the controls are looked up here,
  // once the base is built.
  InitControl();
}

SearchManager::~SearchManager() {
  // The pop-up windows go before pops_ frees the objects behind them. IsWindow skips a window that
  // Windows has already destroyed, for instance together with its parent.
  for (auto& pop : pops_)
    if (pop && pop->GetHWND() && ::IsWindow(pop->GetHWND())) ::DestroyWindow(pop->GetHWND());
}

HWND SearchManager::Window() const { return pm_ ? pm_->GetPaintWindow() : nullptr; }

void SearchManager::InitControl() {
  if (!pm_) return;
  // The search stays inside this board, so a control of the same name elsewhere in the window is
  // not taken. A missing control leaves its pointer null, which is why later uses test it.
  auto find = [&](const wchar_t* name) { return pm_->FindSubControlByName(this, name); };
  tab_ = dynamic_cast<CTabLayoutUI*>(find(L"tab_search_board"));
  name_ = find(L"edit_pad_name");
  system_ = find(L"btn_sel_system");
  grade_ = find(L"btn_sel_grade");
  state_ = find(L"btn_sel_state");
  content_ = find(L"edit_content");
  clear_ = find(L"btn_edit_clear");
  if (auto* edit = dynamic_cast<CRichEditUI*>(content_))
    edit->SetTipValue(devlist::Text("id_text_batchsearch_tpval").c_str());
  if (clear_) clear_->SetVisible(false);
  if (tab_) tab_->SetVisible(false);
  SetFixedHeight(kClosedHeight);
  CheckResetButton();
}

PopListUI* SearchManager::FilterPopup(const std::wstring& buttonName) const {
  // The slots are 0 system, 1 grade, 2 state, as in OpenFilter; a name that is neither of the
  // first two falls to the state slot.
  const int i = buttonName == L"btn_sel_system" ? 0 : buttonName == L"btn_sel_grade" ? 1 : 2;
  return pops_[i].get();
}

void SearchManager::Tip(const std::wstring& text) {
  if (pm_) ShowMsgTip(Window(), pm_->GetFont(4), text, 2);
}

bool SearchManager::HistoryShown() const { return historyList_ && historyList_->IsVisible(); }

void SearchManager::ShowHistory(bool show) {
  // The recent searches float over the device area's column, outside the board's own layout; the column
  // is in the window once the board is.
  if (!historyList_) historyList_ = dynamic_cast<CContainerUI*>(pm_->FindControl(L"vlay_search_history"));
  if (!historyList_) return;
  // Hiding, a history without a reader and an empty history all end in the same place: no entries,
  // the old rows removed, height 0 and the list invisible. Reading anew at each showing brings in
  // searches added since.
  std::vector<std::string> entries = show && history_.read ? history_.read() : std::vector<std::string>();
  historyList_->RemoveAll();
  for (const std::string& entry : entries) {
    auto* row = new CButtonUI();
    row->SetName(L"btn_search_history");
    row->SetText(::Utf8ToWide(entry).c_str());
    row->SetAttribute(L"font", L"4");
    row->SetAttribute(L"align", L"left");
    row->SetAttribute(L"textpadding", L"8,0,8,0");
    row->SetAttribute(L"textcolor", L"#FF4E5969");
    row->SetAttribute(L"hotbkcolor", L"#FFEEF1F6");
    row->SetAttribute(L"endellipsis", L"true");
    row->SetFixedHeight(kHistoryRowHeight);
    // The list owns a row it has accepted; a refused one has no owner and is freed here.
    if (!historyList_->Add(row)) delete row;
  }
  // The list lies over the filters under the name box, taking no room of the board: a control under it
  // stays where it was when the list goes. Nothing to show keeps it closed.
  const int height = entries.empty() ? 0 : historyList_->GetCount() * kHistoryRowHeight + 2;
  CControlUI* host = historyList_->GetParent();
  CControlUI* box = name_ ? name_->GetParent() : nullptr;
  // GetPos gives scaled pixels while the SetFixed calls take unscaled units, so each difference is
  // scaled back. At 150%, a box starting 30 pixels right of the host's left edge gets x = 20. The
  // list starts at the box's bottom edge and takes its width.
  if (height > 0 && host && box) {
    CDPI* dpi = pm_->GetDPIObj();
    auto unscaled = [dpi](int v) { return dpi ? dpi->ScaleBack(v) : v; };
    const RECT at = box->GetPos(), in = host->GetPos();
    historyList_->SetFixedXY(SIZE{unscaled(at.left - in.left), unscaled(at.bottom - in.top)});
    historyList_->SetFixedWidth(unscaled(at.right - at.left));
  }
  historyList_->SetFixedHeight(height);
  historyList_->SetVisible(height > 0);
}

void SearchManager::ShowTreeParts(bool show) {
  for (const wchar_t* name : kTreeParts)
    if (CControlUI* part = pm_->FindControl(name)) part->SetVisible(show);
}

void SearchManager::Open() {
  open_ = true;
  SetFixedHeight(kOpenHeight);
  if (tab_) {
    tab_->SetVisible(true);
    // The tabs keep their last page, so the single search is chosen again at each opening.
    tab_->SelectItem(0);
  }
  if (CControlUI* opener = pm_->FindSubControlByName(this, L"hlay_open_search")) opener->SetVisible(false);
  ShowTreeParts(false);
  if (owner_) owner_->OnSearchModeBegin();
  util::Report::Instance()->ReportStatInfo("padsearchdialog_show", "");
}

// Undoes Open and drops the terms of both pages. The owner is told last: when OnSearchModeEnd
// runs, IsOpen() is false and BatchNames() is empty.
void SearchManager::Close() {
  open_ = false;
  ShowHistory(false);
  SetFixedHeight(kClosedHeight);
  if (tab_) tab_->SetVisible(false);
  if (CControlUI* opener = pm_->FindSubControlByName(this, L"hlay_open_search")) opener->SetVisible(true);
  Reset();
  if (content_) content_->SetText(L"");
  names_.clear();
  ShowTreeParts(true);
  if (owner_) owner_->OnSearchModeEnd();
}

// Clears the single search only; the batch text and names_ stay until Close. ResetFilter does not
// refresh the reset button, so one check follows the loop.
void SearchManager::Reset() {
  if (name_) name_->SetText(L"");
  for (int kind : {devlist::kFilterState, devlist::kFilterSystem, devlist::kFilterGrade}) ResetFilter(kind);
  CheckResetButton();
}

// Emptying the user data is what removes the filter from the next search; the title, tooltip and
// arrow only make the button look unused. It must not call CheckResetButton, which itself calls
// it.
void SearchManager::ResetFilter(int kind) {
  CControlUI* button = kind == devlist::kFilterSystem ? system_ : kind == devlist::kFilterGrade ? grade_ : state_;
  if (button) {
    button->SetText(devlist::FilterTitle(kind));
    button->SetToolTip(L"");
    button->SetUserData(L"");
    button->SetAttribute(L"bkimage", kArrowPlain);
  }
  // kind - 1 must name the same slot that OpenFilter uses for the button. A pop-up not opened yet
  // has no ticks to forget.
  if (auto& pop = pops_[kind - 1]) pop->ClearKeptSelection();
}

void SearchManager::CheckResetButton() {
  // This comes before the reset button is judged, so a grade dropped here no longer counts as a
  // change. With a grade chosen, switching the system to anything but IOS empties and disables the
  // grade; switching back to IOS enables it, still empty.
  if (grade_ && system_) {
    // The grade filter goes with the IOS choice alone (or no system choice at all).
    const std::wstring system = system_->GetUserData().GetData();
    const bool gradeAllowed = system.empty() || system == L"IOS";
    if (!gradeAllowed && !grade_->GetUserData().IsEmpty()) ResetFilter(devlist::kFilterGrade);
    grade_->SetEnabled(gradeAllowed);
  }
  bool changed = name_ && !name_->GetText().IsEmpty();
  for (CControlUI* button : {system_, grade_, state_})
    if (button && !button->GetUserData().IsEmpty()) changed = true;
  if (CControlUI* reset = pm_ ? pm_->FindSubControlByName(this, L"btn_reset_search") : nullptr)
    reset->SetEnabled(changed);
}

// The choice may be a system that rules out the grade, so the whole check runs whichever button it
// came from.
void SearchManager::OnFilterChosen(CControlUI*) { CheckResetButton(); }

void SearchManager::OpenFilter(CControlUI* button) {
  const int i = button == system_ ? 0 : button == grade_ ? 1 : 2;
  // Each pop-up is made at its first opening and then reused, which lets it keep its ticks; the
  // contents are filled again every time.
  if (!pops_[i]) {
    pops_[i] = std::make_unique<PopListUI>(Window());
    pops_[i]->SetListener(this);
  }
  PopListUI* pop = pops_[i].get();
  pop->SetButton(button);
  if (i == 0)
    pop->FillSystem();
  else if (i == 1)
    pop->FillGrade();
  else
    pop->FillState();
  pop->ShowUnder(button);
}

// The owner gets codes, while the report gets readable names for state and grade. Empty user data
// means that filter is unset, and a search with no name is still sent but not added to the
// history.
void SearchManager::SingleSearch() {
  const std::string name = name_ ? W2U(name_->GetText().GetData()) : "";
  const std::string state = state_ ? W2U(state_->GetUserData().GetData()) : "";
  const std::string system = system_ ? W2U(system_->GetUserData().GetData()) : "";
  const std::string grade = grade_ ? W2U(grade_->GetUserData().GetData()) : "";
  util::Report::Instance()->ReportStatInfo("padsearchdialog_search_click",
                                           ReportParams({{"name", name},
                                                         {"state", devlist::StateNames(state)},
                                                         {"system", system},
                                                         {"grade", devlist::GradeNames(grade)}}));
  if (!name.empty() && history_.add) history_.add(name);
  if (owner_) owner_->OnSingleSearch(name, state, devlist::SystemFilter(system), grade);
}

void SearchManager::BatchSearch() {
  const std::wstring text = content_ ? content_->GetText().GetData() : L"";
  if (text.empty() || !devlist::PassesStringCheck(text)) {
    util::Report::Instance()->ReportStatInfo(
        "btcsearchdialog_search_click",
        ReportParams({{"searchType", "padName"}, {"nums", static_cast<int>(names_.size())}}));
    Tip(devlist::Text(text.empty() ? "id_text_input_search" : "id_text_search_failed"));
    return;
  }
  // Replaced only once the text has passed the check, so refused input leaves the names of the
  // last accepted search in place.
  names_ = devlist::BatchNames(text);
  util::Report::Instance()->ReportStatInfo(
      "btcsearchdialog_search_click",
      ReportParams({{"searchType", "padName"}, {"nums", static_cast<int>(names_.size())}}));
  if (owner_) owner_->OnBatchSearch(names_);
}

void SearchManager::OnBatchTextChanged() {
  if (!content_) return;
  std::wstring text = content_->GetText().GetData();
  // The box is rewritten only when something was cut, so typing within the limit does not disturb
  // it.
  if (devlist::CutToLines(text, devlist::kMaxBatchLines)) {
    content_->SetText(text.c_str());
    Tip(devlist::Text("id_text_max_sel_500"));
  }
}

void SearchManager::Notify(TNotifyUI& msg) {
  if (!msg.pSender || !pm_) return;
  // Every notification of the window comes here; only the board's own controls (and its floating list of
  // recent searches) are its business.
  bool mine = false;
  // Climbs from the sender to the root, since the sender may lie deep inside the board.
  // historyList_ can still be null here, but c is not null inside the loop, so a null never
  // matches.
  for (CControlUI* c = msg.pSender; c && !mine; c = c->GetParent()) mine = c == this || c == historyList_;
  if (!mine) return;
  const CDuiString name = msg.pSender->GetName();
  if (msg.sType == DUI_MSGTYPE_CLICK) {
    if (name == L"btn_open_search") {
      Open();
    } else if (name == L"btn_back_list_1" || name == L"btn_back_list_2") {
      Close();
    } else if (name == L"btn_go_search_batch") {
      if (tab_) tab_->SelectItem(1);
      util::Report::Instance()->ReportStatInfo("btcsearchdialog_show", "");
    } else if (name == L"btn_go_back_search") {
      if (tab_) tab_->SelectItem(0);
    } else if (name == L"btn_search") {
      // Hidden before the search adds the name; the next focus reads the history again and shows
      // it.
      ShowHistory(false);
      SingleSearch();
    } else if (name == L"btn_search_all") {
      BatchSearch();
    } else if (name == L"btn_cancer_search_batch") {
      if (content_) content_->SetText(L"");
      util::Report::Instance()->ReportStatInfo("padsearchdialog_btcreset_click", "");
    } else if (msg.pSender == system_ || msg.pSender == grade_ || msg.pSender == state_) {
      OpenFilter(msg.pSender);
    } else if (name == L"btn_reset_search") {
      Reset();
      util::Report::Instance()->ReportStatInfo("padsearchdialog_reset_click", "");
    } else if (name == L"btn_search_history") {
      // The text is taken first, because ShowHistory removes the rows and the sender is one of
      // them. Choosing an entry only fills the box; the search waits for the button or Enter.
      if (name_) name_->SetText(msg.pSender->GetText());
      ShowHistory(false);
      if (clear_ && name_) clear_->SetVisible(!name_->GetText().IsEmpty());
      CheckResetButton();
    } else if (name == L"btn_edit_clear") {
      if (name_) name_->SetText(L"");
      msg.pSender->SetVisible(false);
      CheckResetButton();
    }
  } else if (msg.sType == DUI_MSGTYPE_RETURN && msg.pSender == name_) {
    // Enter in the name box searches as the search button does.
    ShowHistory(false);
    SingleSearch();
  } else if (msg.sType == DUI_MSGTYPE_SETFOCUS && msg.pSender == name_) {
    ShowHistory(true);
  } else if (msg.sType == DUI_MSGTYPE_KILLFOCUS && msg.pSender == name_) {
    // A press on an entry takes the focus first: the list stays for its click.
    if (!historyList_ || !PtInRectUI(historyList_->GetPos(), pm_->GetMousePos())) ShowHistory(false);
  } else if (msg.sType == DUI_MSGTYPE_TEXTCHANGED) {
    if (msg.pSender == content_) {
      OnBatchTextChanged();
    } else if (msg.pSender == name_) {
      if (clear_) clear_->SetVisible(!name_->GetText().IsEmpty());
      CheckResetButton();
    }
  }
}
