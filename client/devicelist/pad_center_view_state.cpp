// The device area's view state: the filter by pad state and the group order
// of the state row and its menu, page or scroll mode, and the checks and open
// groups kept from one close to the next start.
#include <algorithm>

#include "PadStore/pad_data_manager.h"
#include "StatePanel/pop_group_sort_wnd.h"
#include "ViewSettings/local_data_hander.h"
#include "devicelist/PadCenterUI.h"
#include "devicelist/group_tree.h"
#include "devicelist/pad_row.h"
#include "devicelist/pad_selection.h"
#include "devicelist/tree_row.h"

using namespace DuiLib;

namespace {

// The menu's orders as the area's comparators: name up and down, expiry up and down.
int ComparatorOfGroupSort(int sortType) {
  switch (sortType) {
    case 0: return 1;
    case 1: return 0;
    case 2: return 2;
    case 3: return 3;
    default: return 4;
  }
}

}  // namespace

PadSearchRecord PadCenterUI::AskedSearch() const {
  PadSearchRecord asked = search_;
  const std::string kind = stateFilter_.StateFilter();
  if (asked.state.empty()) asked.state = kind;
  return asked;
}

void PadCenterUI::ResetForFilter() {
  currentGroup_ = -1;
  groupBar_.SelectHeader(-1);
  if (auto* all = dynamic_cast<COptionUI*>(pm_->FindSubControlByName(this, L"btn_grp_view_all")))
    all->Selected(false, false);
  if (CControlUI* header = pm_->FindSubControlByName(this, L"hlay_grp_view_all")) header->SetBkImage(L"");
  pager_.Reset();
  ResetShown();
}

void PadCenterUI::SortStoreGroups() {
  const int comparator = ComparatorOfGroupSort(groupSortType_);
  if (comparator == 4) return;
  for (const auto& [id, node] : groupBar_.Nodes()) PadDataManager::Instance()->SortGroupPads(id, comparator);
}

void PadCenterUI::ApplyGroupSort(int sortType) {
  groupSortType_ = sortType >= 0 && sortType <= 3 ? sortType : 4;
  SortStoreGroups();
  groupBar_.FillExpanded();
  RebuildDisplay();
  Sort(ComparatorOfGroupSort(groupSortType_));
  if (groupSortType_ == 4) ScheduleRedraw(false);
}

void PadCenterUI::ShowGroupWarning(int64_t groupId) {
  CTreeListUI* node = groupBar_.Node(groupId);
  if (!node || !node->Header()) return;
  if (CControlUI* warn = pm_->FindSubControlByName(node->Header(), L"lab_warn")) warn->SetVisible(true);
}

void PadCenterUI::OnLoadComplete() {
  if (firstLoad_ && groupSortType_ != 4) {
    SortStoreGroups();
    sortType_ = ComparatorOfGroupSort(groupSortType_);
  }
  if (restoredChecks_.empty()) return;
  // Only pads still in the group they were checked in come back checked.
  auto& set = devlist::CheckedPads::Instance();
  for (const auto& [groupId, pads] : restoredChecks_)
    for (int64_t padId : pads) {
      PadInfo pad;
      if (PadDataManager::Instance()->GetPadById(pad, padId) == 0 && pad.groupId == groupId &&
          !set.Check(padId, groupId))
        break;
    }
  restoredChecks_.clear();
}

void PadCenterUI::ReapplyViewSettings() {
  listView_.SetPaging(LocalDataHander::InitViewMode(listView_.Paging()));
  pager_.Reset();
  if (!closing_) Redraw(true);
}

void PadCenterUI::RestoreSelection() {
  restoredChecks_ = LocalDataHander::InitSelOption();
  for (const auto& [groupId, pads] : restoredChecks_) CTreeListUI::RememberExpanded(groupId);
}

void PadCenterUI::SaveSelection() {
  LocalDataHander::Selection selection;
  selection.checked = devlist::CheckedPads::Instance().ByGroup();
  // Checks not applied yet (the area closed before its first load ended) are kept too.
  for (const auto& [groupId, pads] : restoredChecks_)
    for (int64_t padId : pads) {
      auto& ids = selection.checked[groupId];
      if (std::find(ids.begin(), ids.end(), padId) == ids.end()) ids.push_back(padId);
    }
  for (const auto& [groupId, node] : groupBar_.Nodes()) {
    if (!node->IsExpanded()) continue;
    auto& kept = selection.views[groupId];
    for (int i = 0; i < node->RowCount(); ++i)
      if (CListItemExUI* row = node->RowAt(i)) kept.push_back(row->PadId());
  }
  LocalDataHander::SaveSelOption(selection);
}
