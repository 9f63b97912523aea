// Per-thread last-error value.
#pragma once

#include "win/api.h"
#include "win/types.h"

ZU_WIN_API_BEGIN

DWORD GetLastError();
void SetLastError(DWORD code);

#define FORMAT_MESSAGE_ALLOCATE_BUFFER 0x00000100
#define FORMAT_MESSAGE_IGNORE_INSERTS 0x00000200
#define FORMAT_MESSAGE_FROM_SYSTEM 0x00001000
#define LANG_NEUTRAL 0x00
#define SUBLANG_DEFAULT 0x01
#define MAKELANGID(p, s) ((static_cast<WORD>(s) << 10) | static_cast<WORD>(p))

// System error texts (FORMAT_MESSAGE_FROM_SYSTEM) for the codes of this layer,
// each ending in "\r\n" as on Windows. With FORMAT_MESSAGE_ALLOCATE_BUFFER,
// buffer is an LPWSTR* that receives LocalAlloc memory (free with LocalFree).
DWORD FormatMessageW(DWORD flags, LPCVOID source, DWORD messageId, DWORD languageId, LPWSTR buffer, DWORD size,
                     void* arguments);
HANDLE LocalAlloc(UINT flags, std::size_t bytes);

ZU_WIN_API_END
