// The modal window in which the user chooses the pads an operation acts on: the groups as a tree of
// headers with a check row per pad, a search over pad names and codes on a second page, and the
// picked pads. The caller constructs it, runs ShowModal and reads the result from the same object,
// which outlives its closed window; a cancel empties the result first.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "Module/WndBase/WndBaseUI.h"
#include "duilib/Core/UIContainer.h"
#include "PadPicker/pad_picks.h"
#include "Module/Upload/select_pad_info.h"

struct PadInfo;

class SelectPadWnd : public WndBaseUI {
 public:
  // Mode 1 is the cloud-upload mode (its title and the auto-install option); any other the plain one.
  SelectPadWnd(HWND parent, int mode);

  // The decimal pad ids of the picked pads, group by group in ascending group id and within a group
  // in picking order, joined by ","; empty when nothing is picked.
  std::string GetSelectedPadIds() const { return picks_.IdsText(); }
  std::vector<SelectPadInfo> GetSelectedPads() const { return picks_.All(); }
  bool IsAutoInstall() const { return autoInstall_; }

  void Notify(DuiLib::TNotifyUI& msg) override;
  LRESULT HandleMessage(UINT msg, WPARAM wParam, LPARAM lParam) override;
  void OperateServiceEvent(OPERATION_DATA* record, bool& handled) override;

 private:
  struct Group {
    DuiLib::CContainerUI* box = nullptr;  // the header and the group's pad rows
    int padCount = 0;
    bool expanded = false;
    bool allPicked = false;
  };

  void BuildGroups();
  void RequestGroupPads(int64_t groupId, int padCount);
  // Rows for the group's pads, from the picker's own copy (the store's may be read again meanwhile).
  void FillGroup(int64_t groupId, const std::vector<PadInfo>& pads);
  DuiLib::CControlUI* MakePadRow(const PadInfo& pad, bool forSearch);
  void ApplyGroupHeight(Group& group);
  void OnPadPicked(DuiLib::CControlUI* check);
  void PickGroup(int64_t groupId, bool state);
  void UpdateGroupSelectAll(int64_t groupId);
  void UpdateSelectAllButton();
  void SelectAll();
  void EnterSearch();
  void Search();
  void RequestSearchPage(int page, const std::string& text);
  void OnSearchReply(OPERATION_DATA* record);
  void LeaveSearch();
  void ShowAllDevicesCount();
  void ShowFailure(const std::string& message);
  int PadRowsOf(const Group& group) const;
  int TotalPads() const;

  int mode_;
  std::map<int64_t, Group> groups_;
  padpicker::PadPicks picks_;
  padpicker::PadPicks searchPicks_;
  bool searchMode_ = false;
  int pendingGroupLoads_ = 0;
  int64_t searchSerial_ = 0;  // the search whose pages are shown
  bool autoInstall_ = false;
};
