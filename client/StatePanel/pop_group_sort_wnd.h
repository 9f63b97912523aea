// The group-order menu beside the device list's sort button, and the order
// it keeps in the user's System.ini ("GroupSortType").
#pragma once

#include <string>

#include "Module/WndBase/WndBaseUI.h"
#include "StatePanel/state_filter_host.h"

namespace statepanel {
// 0 name up, 1 name down, 2 time up, 3 time down; missing, negative or above 3 reads as 4 (the list's own).
int ReadGroupSortType();
void WriteGroupSortType(int value);
void ReportGroupSort(int value, const std::string& eventName);
}  // namespace statepanel

class PopGroupSortWnd : public WndBaseUI {
 public:
  PopGroupSortWnd(HWND owner, statepanel::StateFilterHost* list);
  // Opens below the anchor (a control of the owner's window).
  void ShowAt(DuiLib::CControlUI* anchor);
  void Notify(DuiLib::TNotifyUI& msg) override;
  LRESULT HandleMessage(UINT msg, WPARAM wParam, LPARAM lParam) override;

 private:
  statepanel::StateFilterHost* list_;
  HWND owner_;
};
