// The operation windows of the batch menu over the pads it was given: each is
// created over the main window, run modally and destroyed when it returns.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "PadStore/pad_info.h"
#include "win/types.h"

namespace deviceops {

// Rename by a numbering rule; pads shared with the user are left out (with a box saying so).
void OpenRename(HWND mainWindow, const std::vector<PadInfo>& pads);

// Sharing over the pads; a change the service accepted reloads the pad list.
void OpenShare(HWND mainWindow, const std::vector<PadInfo>& pads);
// Sharing one pad, or the details of its share with their cancel; a change reloads the pad list too.
void OpenShareOne(HWND mainWindow, const PadInfo& pad);
// A new phone identity: one pad shows its code, many their count.
void OpenNewIdentity(HWND mainWindow, const std::vector<PadInfo>& pads);
// The apps of the pads checked in the device list: 0 start, 1 stop, 2 uninstall.
void OpenBatchApps(HWND mainWindow, int mode);
// Red beans for days of one pad (the device list's pad menu).
void OpenRedBeanExchange(HWND mainWindow, const std::string& padCode);
void OpenLocation(HWND mainWindow, const std::vector<int64_t>& padIds);
void OpenRoot(HWND mainWindow, const std::vector<int64_t>& padIds);
void OpenTimeZone(HWND mainWindow, const std::vector<int64_t>& padIds);

}  // namespace deviceops
