// The device operations' one entry for the device area and the main window:
// the batch menu over the checked pads, created on first use and kept.
#pragma once

#include <cstdint>
#include <vector>

#include "DeviceOps/DeviceState2UI.h"
#include "PadStore/pad_info.h"
#include "duilib/Core/UIControl.h"
#include "win/types.h"

class CDisabledDeviceWindowsUI;

namespace deviceops {

class PopBatchUI;

// Registers the batch menu with the device area (its batch button opens it over the main window).
void InstallDeviceOps(HWND mainWindow);
// Opens the batch menu under the anchor over the given pads.
void OpenBatchMenu(HWND mainWindow, DuiLib::CControlUI* anchor, const std::vector<int64_t>& padIds);
// The ADB window over the pads (the batch menu's ADB entry and the pad menu's).
void OpenAdbWindow(HWND mainWindow, const std::vector<PadInfo>& pads);
// The menu while its window exists (tests), else null.
PopBatchUI* BatchMenu();
// The hover notice of pads under maintenance or forbidden while its window exists, else null.
CDisabledDeviceWindowsUI* DisabledNotice();
// The window of the pads waiting for exchange, shown modally over the main window while it renews them
// (nothing for an empty list).
void ShowExchangeState(HWND mainWindow, const std::vector<WaitingPad>& pads, bool migrateIcons);
// Destroys the menu (the main window's end).
void CloseDeviceOps();

}  // namespace deviceops
