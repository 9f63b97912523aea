// ShellExecute: an http/https address opens through xdg-open (found on PATH);
// an existing executable (Windows-style path; "x.exe" also finds "x") is
// started with its parameters split by the Windows rules; anything else
// (documents, "cmd.exe", other schemes) is refused. Nothing goes through a
// shell. Tests intercept launches through win/test.h.
#pragma once

#include <string>
#include <vector>

#include "win/api.h"
#include "win/types.h"

ZU_WIN_API_BEGIN

#define SE_ERR_FNF 2
#define SE_ERR_PNF 3
#define SE_ERR_ACCESSDENIED 5
#define SE_ERR_OOM 8
#define SE_ERR_NOASSOC 31
#define SEE_MASK_DEFAULT 0x00000000
#define SEE_MASK_NOCLOSEPROCESS 0x00000040
#define SEE_MASK_FLAG_NO_UI 0x00000400
#define ERROR_NO_ASSOCIATION 1155L

struct SHELLEXECUTEINFOW {
  DWORD cbSize = sizeof(SHELLEXECUTEINFOW);
  ULONG fMask = 0;
  HWND hwnd = nullptr;
  LPCWSTR lpVerb = nullptr;
  LPCWSTR lpFile = nullptr;
  LPCWSTR lpParameters = nullptr;
  LPCWSTR lpDirectory = nullptr;
  int nShow = 0;
  HINSTANCE hInstApp = nullptr;
  void* lpIDList = nullptr;
  LPCWSTR lpClass = nullptr;
  HKEY hkeyClass = nullptr;
  DWORD dwHotKey = 0;
  HANDLE hIcon = nullptr;
  HANDLE hProcess = nullptr;
};
using LPSHELLEXECUTEINFOW = SHELLEXECUTEINFOW*;

// Result > 32 on success, else an SE_ERR_ value.
HINSTANCE ShellExecuteW(HWND hwnd, LPCWSTR verb, LPCWSTR file, LPCWSTR parameters, LPCWSTR directory, int show);
HINSTANCE ShellExecuteA(HWND hwnd, LPCSTR verb, LPCSTR file, LPCSTR parameters, LPCSTR directory, int show);
BOOL ShellExecuteExW(LPSHELLEXECUTEINFOW info);

// Message boxes have no screen here: they are recorded and answered through win/test.h (IDOK by default).
#ifndef IDOK
#define IDOK 1
#endif
#ifndef IDCANCEL
#define IDCANCEL 2
#endif
#ifndef IDYES
#define IDYES 6
#endif
#ifndef IDNO
#define IDNO 7
#endif
#define MB_OKCANCEL 0x00000001L
#define MB_YESNO 0x00000004L
#define MB_ICONASTERISK 0x00000040L
int MessageBoxW(HWND hwnd, LPCWSTR text, LPCWSTR caption, UINT type);

// Dropped files: a window that accepts files (DragAcceptFiles or
// WS_EX_ACCEPTFILES) receives WM_DROPFILES with an HDROP.
struct HDROP__;
using HDROP = HDROP__*;
void DragAcceptFiles(HWND hwnd, BOOL accept);
// index 0xFFFFFFFF: the number of files; buffer null: the length of one name.
UINT DragQueryFileW(HDROP drop, UINT index, LPWSTR buffer, UINT size);
BOOL DragQueryPoint(HDROP drop, POINT* point);
void DragFinish(HDROP drop);

namespace zu::win {
// Delivers a drop of Windows-style paths at a client point (the display backend and tests call it).
bool DropFiles(HWND hwnd, const std::vector<std::wstring>& files, POINT clientPoint);
// The window that takes files dropped at a screen point over the top-level window `top`: the window
// under the point or its nearest ancestor that accepts files; null when none does.
HWND DropTargetAt(HWND top, POINT screenPoint);
// Whether `top` or any window inside it accepts dropped files.
bool AcceptsFilesWithin(HWND top);
}  // namespace zu::win

ZU_WIN_API_END
