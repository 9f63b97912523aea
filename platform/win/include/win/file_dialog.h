// The open-file dialog. A person chooses in the dialog's window, which the UI kit registers
// (SetFileDialogWindow); a test's answer handler, when set, answers in its place. Either choice is
// checked as the dialog checks it (files that must exist, the chosen filter's patterns, the room in
// the caller's buffer).
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "win/api.h"
#include "win/types.h"

ZU_WIN_API_BEGIN

#define OFN_ALLOWMULTISELECT 0x00000200
#define OFN_PATHMUSTEXIST 0x00000800
#define OFN_FILEMUSTEXIST 0x00001000
#define OFN_EXPLORER 0x00080000
#define FNERR_BUFFERTOOSMALL 0x3003

struct OPENFILENAMEW {
  DWORD lStructSize = sizeof(OPENFILENAMEW);
  HWND hwndOwner = nullptr;
  LPCWSTR lpstrFilter = nullptr;  // pairs of label and patterns ("*.apk;*.xapk"), each NUL-ended, then a NUL
  DWORD nFilterIndex = 0;         // 1-based; 0 takes the first pair
  LPWSTR lpstrFile = nullptr;     // out: one path, or the folder then each name, NUL-separated, NUL-ended
  DWORD nMaxFile = 0;             // characters of lpstrFile
  LPCWSTR lpstrInitialDir = nullptr;
  LPCWSTR lpstrTitle = nullptr;
  DWORD Flags = 0;
};

// TRUE when the user chose files; FALSE on cancel (CommDlgExtendedError 0) or failure.
BOOL GetOpenFileNameW(OPENFILENAMEW* ofn);
DWORD CommDlgExtendedError();

namespace zu::win {

struct FileDialogRequest {
  HWND owner = nullptr;
  std::wstring title;
  std::wstring initialDir;
  bool multiSelect = false;
  bool fileMustExist = false;
  std::vector<std::pair<std::wstring, std::wstring>> filters;  // label, patterns
  int filterIndex = 0;                                         // 0-based, into filters
};
// The files the person picks (full paths), or nullopt to cancel. Runs on the caller's thread.
using FileDialogWindow = std::function<std::optional<std::vector<std::wstring>>(const FileDialogRequest&)>;
FileDialogWindow SetFileDialogWindow(FileDialogWindow window);  // returns the previous one

// Patterns separated by ';' ("*.apk; *.xapk"), matched without case against a file name.
bool FileNameMatches(const std::wstring& patterns, const std::wstring& name);

}  // namespace zu::win

namespace zu::win::test {

using FileDialogRequest = zu::win::FileDialogRequest;
using FileDialogAnswer = zu::win::FileDialogWindow;
FileDialogAnswer SetFileDialogAnswer(FileDialogAnswer answer);  // returns the previous one
std::vector<FileDialogRequest> TakeFileDialogRequests();

}  // namespace zu::win::test

ZU_WIN_API_END
