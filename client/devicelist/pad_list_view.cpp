/*
 * Fills the list view from the pads the host shows and keeps its rows in step with the selection,
 * group control and pad state. Attach must find the controls first; without the list, filling and
 * row access do nothing. Fill picks a range of the shown pads, and the other methods work on the
 * rows built for it, so a pad on another page has no row here.
 */
#include "devicelist/pad_list_view.h"

#include "devicelist/device_area_host.h"
#include "devicelist/list_paging.h"
#include "devicelist/pad_row.h"
#include "PadStore/pad_data_manager.h"

using namespace DuiLib;

void PadListView::Attach(CControlUI* root) {
  CPaintManagerUI* pm = host_.PaintManager();
  if (!pm) return;
  list_ = dynamic_cast<CListUI*>(pm->FindSubControlByName(root, L"vlay_dev_list"));
  listPager_ = dynamic_cast<CContainerUI*>(pm->FindSubControlByName(root, L"hlay_list_page"));
  rowSkinLoaded_ = rowBuilder_.Load(L"DeviceUI/ListDetailItemUI.xml");
}

void PadListView::Fill() {
  if (!list_ || host_.Closing()) return;
  // This asks the store, not the filter: when pads exist but the filter shows none, the code goes
  // on and fills an empty range.
  if (PadDataManager::Instance()->GetPadCount() == 0) {
    list_->RemoveAll();
    if (listPager_) listPager_->SetVisible(false);
    return;
  }
  const auto& shown = host_.Shown();
  // The range is half open and starts as the whole list, which is what scroll mode keeps.
  int first = 0, last = static_cast<int>(shown.size());
  if (listPaging_ == 1) {
    CPaintManagerUI* pm = host_.PaintManager();
    CDPI* dpi = pm->GetDPIObj();
    const int rowHeight = dpi ? dpi->Scale(kRowHeight) : kRowHeight;
    const int pagerHeight = dpi ? dpi->Scale(kPagerHeight) : kPagerHeight;
    RECT pos = list_->GetPos();
    // A list that was not laid out yet has no height to compute a page from, so the layout is
    // forced and the position read again.
    if (pos.bottom - pos.top <= 0) {
      pm->UpdateLayout();
      pos = list_->GetPos();
    }
    const bool pagerShown = listPager_ && listPager_->IsVisible();
    const devlist::ListPage page =
        devlist::ComputeListPage(pos.bottom - pos.top, rowHeight, pagerHeight, last, pagerShown, pager_.ListPage());
    if (listPager_ && page.showPager != pagerShown) listPager_->SetVisible(page.showPager);
    // The pager learns the page count at each fill in page mode, since a resize or a filter can
    // change it.
    pager_.SetListPageCount(page.pages);
    first = page.first;
    last = page.last;
  } else if (listPager_) {
    listPager_->SetVisible(false);
  }
  // Rows are kept and filled again; only the difference is built or removed.
  if (rowSkinLoaded_) devlist::FillPadRows(list_, rowBuilder_, shown, first, last, devlist::ServerTimeMs());
}

CListContainerElementExUI* PadListView::RowOfPad(int64_t padId) const {
  if (!list_) return nullptr;
  for (int i = 0; i < list_->GetCount(); ++i) {
    auto* row = dynamic_cast<CListContainerElementExUI*>(list_->GetItemAt(i));
    if (row && row->PadId() == padId) return row;
  }
  return nullptr;
}

CListContainerElementExUI* PadListView::RowOf(CControlUI* control) {
  // The walk starts at the control itself, so a row passed in is its own answer.
  for (CControlUI* c = control; c; c = c->GetParent())
    if (auto* row = dynamic_cast<CListContainerElementExUI*>(c)) return row;
  return nullptr;
}

bool PadListView::CheckRow(int index, bool checked, bool invert) {
  // The index counts the rows in the list, so on a later page it is not the pad's place among all
  // shown pads.
  if (!list_ || index < 0 || index >= list_->GetCount()) return false;
  auto* row = dynamic_cast<CListContainerElementExUI*>(list_->GetItemAt(index));
  if (!row) return false;
  const bool value = invert ? !row->IsChecked() : checked;
  // The selection is asked before the row changes, so a refused check leaves the row as it was.
  // With invert set, the checked argument is ignored.
  if (!host_.CheckPad(row->PadId(), row->GroupId(), value)) return false;
  row->SetChecked(value);
  return true;
}

void PadListView::SetSyncMarks(int64_t mainPad, int64_t secondPad) {
  // Set on the row class even when there is no list yet.
  CListContainerElementExUI::SetMainSyncPad(mainPad);
  if (!list_) return;
  for (int i = 0; i < list_->GetCount(); ++i)
    if (auto* row = dynamic_cast<CListContainerElementExUI*>(list_->GetItemAt(i)))
      row->SetSyncMark(row->PadId() == mainPad, secondPad > 0 && row->PadId() == secondPad);
}

std::vector<std::string> PadListView::VisibleCodes() const {
  std::vector<std::string> codes;
  if (!list_) return codes;
  // Rows that are hidden are left out, so the result can be shorter than the list.
  for (int i = 0; i < list_->GetCount(); ++i)
    if (auto* row = dynamic_cast<CListContainerElementExUI*>(list_->GetItemAt(i)); row && row->IsVisible())
      codes.push_back(row->PadCode());
  return codes;
}

void PadListView::MarkOnline(const std::string& padCode) {
  if (!list_) return;
  for (int i = 0; i < list_->GetCount(); ++i) {
    auto* row = dynamic_cast<CListContainerElementExUI*>(list_->GetItemAt(i));
    // The search goes on after a match, so each row with this code gets the text.
    if (!row || row->PadCode() != padCode) continue;
    if (CControlUI* state = host_.PaintManager()->FindSubControlByName(row, L"lab_state")) state->SetText(L"在线");
  }
}
