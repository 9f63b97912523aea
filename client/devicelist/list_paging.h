// Paging of the device area: how many rows a page of the list holds, and the
// pagers of the tile and list views.
#pragma once

#include "duilib/UIlib.h"

class PadCenterUI;

namespace devlist {

struct ListPage {
  int rowsPerPage = 1;  // never below 1: a list shorter than two rows shows one row a page
  int pages = 1;
  bool showPager = false;
  int first = 0;  // pads [first, last) of the display list
  int last = 0;
};

// Rows per page N = (H - R) / R; when N is below the number of pads and the
// pager is not shown yet, the pager takes its height: N = (H - R - P) / R.
ListPage ComputeListPage(int listHeight, int rowHeight, int pagerHeight, int padCount, bool pagerShown, int page);

// A page of 0 or less is 1, one above the count is the count.
int ClampPage(int page, int count);

}  // namespace devlist

// The page state of the tile pager ("hlay_view_page") and the list pager
// ("hlay_list_page"); the owner redraws the current view after a change.
class ViewPageHander {
 public:
  explicit ViewPageHander(PadCenterUI* owner);
  void Reset();
  void Attach(DuiLib::CContainerUI* tilePager, DuiLib::CContainerUI* listPager);
  void SetTilePageCount(int count);
  void SetListPageCount(int count);
  int TilePage() const { return tilePage_; }
  int ListPage() const { return listPage_; }
  int ListPageCount() const { return listCount_; }

 private:
  struct Pager {
    DuiLib::CContainerUI* box = nullptr;
    const wchar_t* left;
    const wchar_t* right;
    const wchar_t* skip;
    const wchar_t* edit;
    const wchar_t* label;
  };
  bool OnClick(void* param);
  void Show(const Pager& pager, int page, int count);
  bool Step(const Pager& pager, int& page, int count, const DuiLib::CDuiString& name);

  PadCenterUI* owner_;
  Pager tile_{nullptr, L"btn_v_left", L"btn_v_right", L"btn_v_skip", L"edit_v_page", L"lab_v_page"};
  Pager list_{nullptr, L"btn_l_left", L"btn_l_right", L"btn_l_skip", L"edit_l_page", L"lab_l_page"};
  int tilePage_ = 1;
  int listPage_ = 1;
  int tileCount_ = 1;
  int listCount_ = 1;
};
