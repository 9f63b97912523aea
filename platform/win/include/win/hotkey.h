// Global atoms, hot keys and key names.
#pragma once

#include "win/api.h"
#include "win/types.h"

ZU_WIN_API_BEGIN

// Atoms are shared by the user's processes and numbered from 0xC100.
ATOM GlobalAddAtomW(LPCWSTR name);
ATOM GlobalFindAtomW(LPCWSTR name);
ATOM GlobalDeleteAtom(ATOM atom);

// A combination is taken once across this process (and by combinations a
// test marks as owned by another program): ERROR_HOTKEY_ALREADY_REGISTERED.
BOOL RegisterHotKey(HWND hwnd, int id, UINT modifiers, UINT vk);
BOOL UnregisterHotKey(HWND hwnd, int id);

// US keyboard scan codes and key names.
UINT MapVirtualKeyW(UINT code, UINT mapType);
int GetKeyNameTextA(LONG lParam, LPSTR buffer, int size);
int GetKeyNameTextW(LONG lParam, LPWSTR buffer, int size);

namespace zu::win {
// Delivers WM_HOTKEY for a registered combination (the display backend calls
// it for grabbed keys; tests too). False when nobody registered it.
bool FireHotKey(UINT modifiers, UINT vk);
}  // namespace zu::win

ZU_WIN_API_END
