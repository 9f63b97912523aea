// Where the upload window opens from: the device list's pad menu and batch menu hand it the checked
// pads. The window is made over the main window on first use and kept until the main window ends.
#pragma once

#include <vector>

#include "Module/Upload/select_pad_info.h"
#include "PadStore/pad_info.h"
#include "win/types.h"

class UploadWnd;

namespace padupload {

// Registers the batch menu's and the pad menu's upload entries, and the pad picker as the cloud-disk
// panel's way to choose the pads of its selected files.
void InstallUploadEntries(HWND mainWindow);
// The main window's upload window (made on first use).
UploadWnd* GetUploadWnd(HWND mainWindow);
// The window shown with these pads as its targets; nothing without pads.
void OpenUploadWindow(HWND mainWindow, const std::vector<PadInfo>& pads);
// The engine's targets for device-list pads: a pad's upload server goes with it.
std::vector<SelectPadInfo> TargetPads(const std::vector<PadInfo>& pads);
// Whether the upload window's engine still holds files waiting to go to pads; false without a window.
bool UploadsPending();
// Ends the upload window's transfers; the window stays.
void StopUploads();
// Ends the window and its engine (the main window's end).
void CloseUploadEntries();

}  // namespace padupload
