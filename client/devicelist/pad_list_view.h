// The device area's list view ("vlay_dev_list"): one row per shown pad on the
// current page of the list pager, built from "DeviceUI/ListDetailItemUI.xml".
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "duilib/UIlib.h"

class CListContainerElementExUI;
class DeviceAreaHost;
class ViewPageHander;

class PadListView {
 public:
  static constexpr int kRowHeight = 40;
  static constexpr int kPagerHeight = 34;

  PadListView(DeviceAreaHost& host, ViewPageHander& pager) : host_(host), pager_(pager) {}
  void Attach(DuiLib::CControlUI* root);
  DuiLib::CListUI* List() const { return list_; }

  // The current page of the shown pads as rows (all of them without paging).
  void Fill();
  // Page mode cuts the list into pages; scroll mode shows every shown pad.
  void SetPaging(bool paged) { listPaging_ = paged ? 1 : 0; }
  bool Paging() const { return listPaging_ == 1; }
  CListContainerElementExUI* RowOfPad(int64_t padId) const;
  // The row a control belongs to.
  static CListContainerElementExUI* RowOf(DuiLib::CControlUI* control);
  // Checks a row by index through the selection (limit 500); false when refused.
  bool CheckRow(int index, bool checked, bool invert);
  void SetSyncMarks(int64_t mainPad, int64_t secondPad);
  // The codes of the rows shown.
  std::vector<std::string> VisibleCodes() const;
  // The state text "在线" on the rows of a pad.
  void MarkOnline(const std::string& padCode);

 private:
  DeviceAreaHost& host_;
  ViewPageHander& pager_;
  DuiLib::CListUI* list_ = nullptr;
  DuiLib::CContainerUI* listPager_ = nullptr;
  DuiLib::CDialogBuilder rowBuilder_;
  bool rowSkinLoaded_ = false;
  int listPaging_ = 0;  // scroll mode until the user's settings choose pages
};
