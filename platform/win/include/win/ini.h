// Profile (INI) functions with Windows semantics: section, key and file names
// match without case, missing files and keys give the default, writes create
// the file and the section, a NULL value deletes the key and a NULL key the
// section. Files are UTF-8 for both the W and the A forms; each write replaces
// the file atomically. A file name without a folder lives in the layer's
// Windows folder (drive C).
#pragma once

#include "win/api.h"
#include "win/types.h"

ZU_WIN_API_BEGIN

UINT GetPrivateProfileIntW(LPCWSTR app, LPCWSTR key, INT defaultValue, LPCWSTR file);
UINT GetPrivateProfileIntA(LPCSTR app, LPCSTR key, INT defaultValue, LPCSTR file);
// app NULL: the section names; key NULL: the key names (each 0-terminated, then an extra 0).
DWORD GetPrivateProfileStringW(LPCWSTR app, LPCWSTR key, LPCWSTR defaultValue, LPWSTR buffer, DWORD size, LPCWSTR file);
DWORD GetPrivateProfileStringA(LPCSTR app, LPCSTR key, LPCSTR defaultValue, LPSTR buffer, DWORD size, LPCSTR file);
// "key=value\0key=value\0\0"
DWORD GetPrivateProfileSectionW(LPCWSTR app, LPWSTR buffer, DWORD size, LPCWSTR file);
DWORD GetPrivateProfileSectionA(LPCSTR app, LPSTR buffer, DWORD size, LPCSTR file);
DWORD GetPrivateProfileSectionNamesW(LPWSTR buffer, DWORD size, LPCWSTR file);
BOOL WritePrivateProfileStringW(LPCWSTR app, LPCWSTR key, LPCWSTR value, LPCWSTR file);
BOOL WritePrivateProfileStringA(LPCSTR app, LPCSTR key, LPCSTR value, LPCSTR file);

ZU_WIN_API_END
