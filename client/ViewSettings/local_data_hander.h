// The device list's local, per-user view state: page or scroll mode, the
// groups that were open and the pads that were checked when the list closed
// ("selnew"), and the answers given to the group-control questions ("SyncPop").
#pragma once

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

class LocalDataHander {
 public:
  // "SyncPop" answers; every call reads or writes the signed-in user's System.ini anew.
  static bool IsSyncPlayTypeTwo();
  static bool IsSyncClsMsgBoxOn();
  static bool IsPopMsgBoxOn();
  static bool IsPopSecondMsgBoxOn();
  static bool IsPopNewOn();
  static void ClearPopMsgBox();
  static void ClearSyncClsMsgBox();
  static void SetPopSecondMsgBox(bool on);
  static void SetPopNewAndPlayType(const std::string& playType, bool popNew);

  // Page mode when the user's System.ini holds "ViewMode" 1; a missing file keeps `current`.
  // Sends "flipmode_page_report" or "flipmode_scroll_report".
  static bool InitViewMode(bool current);

  // What the list holds when it closes: per group the checked pads in list order, and the open
  // groups' views with the ids they keep.
  struct Selection {
    std::map<int64_t, std::vector<int64_t>> checked;
    std::map<int64_t, std::vector<int64_t>> views;
  };
  static void SaveSelOption(const Selection& selection);
  // The groups to restore with their checked pads (an open group without checks has an empty set). The
  // file is deleted in every case; a damaged one restores nothing.
  static std::map<int64_t, std::set<int64_t>> InitSelOption();
};
