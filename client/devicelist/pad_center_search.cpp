// The device area's search, view bar and move-to-group parts: the board's
// terms become the area's search record, the bar's view mode picks the page,
// and the move reply reloads the lists.
#include <numeric>

#include "MsgBox/MsgTip.h"
#include "RequestRecord/operation_data.h"
#include "RequestRecord/window_hooks.h"
#include "Util/text_convert.h"
#include "Util/text_helpers.h"
#include "devicelist/PadCenterUI.h"
#include "devicelist/device_texts.h"
#include "devicelist/pad_center_messages.h"
#include "devicelist/pad_selection.h"
#include "PadStore/pad_data_manager.h"

using namespace DuiLib;

void PadCenterUI::InitSearchAndViewBar() {
  if (!pm_) return;
  if (auto* left = dynamic_cast<CContainerUI*>(pm_->FindSubControlByName(this, L"vlay_left"))) {
    searchBoard_ = new SearchManager(pm_, this);
    if (!left->AddAt(searchBoard_, 1)) searchBoard_ = nullptr;
  }
  if (auto* handle = dynamic_cast<CContainerUI*>(pm_->FindSubControlByName(this, L"hlay_handle"))) {
    viewMenu_ = new PadCenterMenu(pm_, Window());
    if (!handle->Add(viewMenu_)) {
      viewMenu_ = nullptr;
    } else {
      // The saved view is read before anything is loaded: the first load shows it.
      viewMenu_->ApplySavedView();
      viewMode_ = viewMenu_->ViewMode();
      viewMenu_->SetPage(this);
      ApplyViewSize();
    }
  }
}

void PadCenterUI::StopSearchAndViewBar() {
  if (viewMenu_) viewMenu_->SetPage(nullptr);
  if (groupPopup_ && groupPopup_->GetHWND() && ::IsWindow(groupPopup_->GetHWND())) {
    HWND popup = groupPopup_->GetHWND();
    groupPopup_.reset();
    ::DestroyWindow(popup);
  }
}

// ---- search ----

void PadCenterUI::OnSearchModeBegin() {}

void PadCenterUI::OnSearchModeEnd() {
  const bool searched = searchMode_ != 0;
  searchMode_ = 0;
  search_ = PadSearchRecord{};
  if (searched) ReloadGroups();
}

void PadCenterUI::OnSingleSearch(const std::string& name, const std::string& state, const std::string& system,
                                 const std::string& grade) {
  search_ = PadSearchRecord{};
  search_.text = name;
  search_.state = state;
  search_.system = system;
  search_.grade = grade;
  search_.mode = 2;
  // Terms that filter nothing show the whole list again.
  searchMode_ = name.empty() && state.empty() && system.empty() && grade.empty() ? 0 : 2;
  currentGroup_ = -1;
  ReloadGroups();
}

void PadCenterUI::OnBatchSearch(const std::vector<std::string>& names) {
  search_ = PadSearchRecord{};
  search_.text = std::accumulate(names.begin(), names.end(), std::string(),
                                 [](std::string all, const std::string& n) { return all.empty() ? n : all + "," + n; });
  search_.mode = 3;
  searchMode_ = 3;
  currentGroup_ = -1;
  ReloadGroups();
}

void PadCenterUI::ChooseSearchPage() {
  int found = 0;
  for (const auto& [id, node] : groupBar_.Nodes()) found += node->PadCount();
  if (found < 1)
    tab_->SelectItem(kPageNoResult);
  else
    tab_->SelectItem(viewMode_ == PadCenterMenu::kListMode ? kPageList : kPageTiles);
  tab_->Invalidate();
}

// ---- view bar ----

void PadCenterUI::OnViewModeChanged(int mode) { SetViewMode(mode); }

void PadCenterUI::OnViewDirectionChanged() { ApplyViewSize(); }

void PadCenterUI::OnViewSizeChanged() { ApplyViewSize(); }

void PadCenterUI::ApplyViewSize() {
  // The bar counts sizes from 0, the tiles from 1.
  if (viewMenu_) SetTileSize(viewMenu_->SizeIndex() + 1, viewMenu_->Direction() == PadCenterMenu::kPortrait);
}

// ---- move to group ----

void PadCenterUI::OpenMoveToGroup(CControlUI* anchorControl) {
  std::vector<int64_t> ids = devlist::CheckedPads::Instance().Ids();
  if (ids.empty() && MenuPad() >= 0) ids.push_back(MenuPad());
  std::vector<MovePadEntry> pads;
  for (int64_t id : ids) {
    PadInfo pad;
    if (PadDataManager::Instance()->GetPadById(pad, id) == 0) pads.push_back({pad.groupId, std::to_string(id)});
  }
  HWND main = net::MainWindow() ? net::MainWindow() : Window();
  if (!groupPopup_) groupPopup_ = std::make_unique<PopGroupListUI>(main);
  groupPopup_->SetPads(std::move(pads));
  if (!anchorControl) anchorControl = pm_->FindSubControlByName(this, L"hlay_handle");
  groupPopup_->ShowBeside(nullptr, anchorControl);
}

void PadCenterUI::OnMoveToGroupReply(OPERATION_DATA* r) {
  ShowLoading(false);
  if (r->resultCode != 0) {
    Box(devlist::Text("id_text_move_pad_fail！") + ::Utf8ToWide(r->message));
    return;
  }
  // The lists are asked again whole: a search in progress ends with the move.
  searchMode_ = 0;
  search_ = PadSearchRecord{};
  if (searchBoard_ && searchBoard_->IsOpen()) searchBoard_->Leave();
  Tip(devlist::Text("id_text_move_pad_succ"), 2);
  // The checked pads keep their marks under their new group.
  auto& checked = devlist::CheckedPads::Instance();
  std::vector<std::string> ids;
  CommonUtil::SplitString(ids, r->GetParam("padIds"), ",");
  for (const std::string& id : ids) {
    const int64_t padId = std::strtoll(id.c_str(), nullptr, 10);
    if (checked.IsChecked(padId)) {
      checked.Uncheck(padId);
      checked.Check(padId, r->ctx[0]);
    }
  }
  if (HWND main = net::MainWindow() ? net::MainWindow() : Window()) PostMessageW(main, kMsgReloadAfterMove, 0, 0);
}
