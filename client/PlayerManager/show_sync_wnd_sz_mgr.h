// The user's answer to a play window's tip about the group window's size,
// kept per pad: in the user's settings file, so the next window of the pad
// knows it, and with the window that gave it.
#pragma once

#include <map>
#include <mutex>
#include <string>

#include "win/types.h"

class ShowSyncWndSzMgr {
 public:
  static constexpr const char* kSection = "SyncWndSize";

  static ShowSyncWndSzMgr* Instance();

  // Pads the store does not hold are not kept: their codes name no settings key of ours.
  void SaveShowSyncWndSz(const std::string& padCode, HWND window, bool show);
  // The tip shows for a pad until its window said otherwise.
  bool IsShowSyncWndSz(const std::string& padCode);
  // The window that last answered for the pad, null when none did.
  HWND AnsweredBy(const std::string& padCode);

 private:
  ShowSyncWndSzMgr() = default;
  std::mutex lock_;
  std::map<std::string, HWND> windows_;
};
