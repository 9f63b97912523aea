// The person's choice of local files to upload, through the open-file dialog.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "win/types.h"

namespace cloud {

struct LocalFileEntry {
  std::wstring path;  // full path
  std::wstring name;  // the part after the last separator
  int64_t size = 0;
};

// Opens the dialog (several files, files that exist; with a filter of label and patterns pairs as the
// dialog takes them, else any type) with the title and, when not empty, the initial folder: every
// chosen file with its size (0 for an empty or unreadable file), nothing when the person cancels.
std::vector<LocalFileEntry> ChooseLocalFiles(const std::wstring& title, const std::wstring& initialDir, HWND owner,
                                             const wchar_t* filter = nullptr);

// The same dialog; fills `out` with the chosen files larger than 0 bytes and returns their total
// size. 0 and an empty list when the person cancels.
int64_t SelectLocalFiles(std::vector<LocalFileEntry>& out, const std::wstring& title, const std::wstring& initialDir,
                         HWND owner = nullptr);

}  // namespace cloud
