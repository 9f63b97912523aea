// The store's windows opened from elsewhere (the batch install window for the device area's install
// button and the batch menu's install entry, each with the pads checked there), and the pad picker
// for the store's actions.
#pragma once

#include <cstdint>
#include <vector>

#include "win/types.h"

namespace appstore {

// Registers the entries with the device area and the batch menu, and the picker with the store; the
// windows open over the main window.
void InstallAppStoreEntries(HWND mainWindow);
// The batch install window for these pads, run modally over the main window.
void OpenBatchInstall(HWND mainWindow, const std::vector<int64_t>& padIds);

}  // namespace appstore
