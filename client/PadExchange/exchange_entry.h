// The entries of the exchange, template and renewal-queue windows for the device area, the batch menu
// and the main window.
#pragma once

#include <vector>

#include "PadStore/pad_info.h"
#include "win/types.h"

namespace padexchange {

// Registers the exchange with the batch menu and the device area, and the template task entry.
void InstallExchangeEntries(HWND mainWindow);
// The exchange window over the main window for the pads (refused while a pad plays or a macro runs).
void OpenExchange(HWND mainWindow, const std::vector<PadInfo>& pads, bool batch);
// The main window's part of the messages these windows post it (it owns their records); true when
// the message was one of them.
bool TakeMainWindowMessage(HWND mainWindow, UINT msg, WPARAM wParam, LPARAM lParam);
// Ends the workers (the main window's end).
void CloseExchangeEntries();

}  // namespace padexchange
