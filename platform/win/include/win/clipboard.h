// Clipboard shared by the processes of one user (a file in the runtime
// folder, replaced atomically). Text formats convert into each other.
// CF_UNICODETEXT data is wchar_t text; CF_TEXT is UTF-8.
#pragma once

#include <cstddef>

#include "win/api.h"
#include "win/types.h"

ZU_WIN_API_BEGIN

#define WM_DRAWCLIPBOARD 0x0308
#define WM_CHANGECBCHAIN 0x030D

HGLOBAL GlobalAlloc(UINT flags, std::size_t bytes);
LPVOID GlobalLock(HGLOBAL memory);
BOOL GlobalUnlock(HGLOBAL memory);
HGLOBAL GlobalFree(HGLOBAL memory);
std::size_t GlobalSize(HGLOBAL memory);

BOOL OpenClipboard(HWND owner);
BOOL CloseClipboard();
BOOL EmptyClipboard();
// The clipboard owns the memory after a successful call.
HANDLE SetClipboardData(UINT format, HANDLE memory);
// The memory belongs to the clipboard; valid until CloseClipboard.
HANDLE GetClipboardData(UINT format);
BOOL IsClipboardFormatAvailable(UINT format);
HWND GetClipboardOwner();

// Viewer chain (changes made by this process reach the chain's first window).
HWND SetClipboardViewer(HWND viewer);
BOOL ChangeClipboardChain(HWND remove, HWND next);
BOOL AddClipboardFormatListener(HWND hwnd);
BOOL RemoveClipboardFormatListener(HWND hwnd);

ZU_WIN_API_END
