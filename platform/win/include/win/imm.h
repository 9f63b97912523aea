// Input method context calls: where the candidates show, and the text being
// composed or just committed. A display backend supplies the text.
#pragma once

#include <string>

#include "win/api.h"
#include "win/types.h"

ZU_WIN_API_BEGIN

struct HIMC__;
using HIMC = HIMC__*;

#define GCS_COMPSTR 0x0008
#define GCS_CURSORPOS 0x0080
#define GCS_RESULTSTR 0x0800
#define IMM_ERROR_NODATA (-1)
#define IMM_ERROR_GENERAL (-2)
#define CFS_DEFAULT 0x0000
#define CFS_RECT 0x0001
#define CFS_POINT 0x0002
#define CFS_FORCE_POSITION 0x0020

struct COMPOSITIONFORM {
  DWORD dwStyle = CFS_DEFAULT;
  POINT ptCurrentPos{};
  RECT rcArea{};
};

// Null while the window's context is detached (ImmAssociateContext with null).
HIMC ImmGetContext(HWND hwnd);
// Gives the window a context (null detaches it); returns the one it had.
HIMC ImmAssociateContext(HWND hwnd, HIMC context);
BOOL ImmReleaseContext(HWND hwnd, HIMC context);
// ptCurrentPos (client coordinates of the context's window) becomes the candidates' spot.
BOOL ImmSetCompositionWindow(HIMC context, const COMPOSITIONFORM* form);
// Bytes of text copied (or needed when bufferBytes is 0), no terminator; the cursor position
// itself for GCS_CURSORPOS.
LONG ImmGetCompositionStringW(HIMC context, DWORD index, LPVOID buffer, DWORD bufferBytes);

namespace zu::win {
// For display backends, before posting WM_IME_COMPOSITION to a top-level window.
void SetCompositionText(HWND hwnd, const std::wstring& composing, int cursor);
void SetCompositionResult(HWND hwnd, const std::wstring& result);
}  // namespace zu::win

ZU_WIN_API_END
