// The Windows layer's open-file dialog as a window of this kit: the folders of the current folder,
// its files of the chosen filter, one or many of them chosen, or a name or path typed in.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "win/file_dialog.h"

namespace DuiLib {

// Shows the dialog modally on the calling thread; the chosen files as full paths in the layer's
// Windows form, or nullopt when the person cancels.
std::optional<std::vector<std::wstring>> RunFileDialog(const zu::win::FileDialogRequest& request);

// Makes this dialog the one GetOpenFileNameW shows in this process.
void InstallFileDialog();

}  // namespace DuiLib
