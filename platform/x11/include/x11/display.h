// Shows the layer's top-level windows on an X display: registers a presenter
// with platform/win that mirrors every visible top-level window as an X window,
// shows the pixels the layer holds for it, and turns X input into the layer's
// window messages.
#pragma once

#include <optional>
#include <string>

#include "win/api.h"
#include "win/types.h"

ZU_WIN_API_BEGIN

namespace zu::x11 {

class Backend;

// Opens `display` ($DISPLAY when nullptr) and starts presenting. Returns false,
// changing nothing, when there is no display: windows stay off-screen.
bool StartDisplay(const char* display = nullptr);
// Stops presenting and closes the display; the layer's windows stay.
void StopDisplay();
// The layer's SetCursor, SetCaretPos/ImmSetCompositionWindow and SetCapture reach the display by
// themselves; these are the same requests made directly.
// Cursor shape over a window, by the platform's IDC_ number (IDC_ARROW 32512, IDC_IBEAM 32513,
// IDC_WAIT 32514, IDC_CROSS 32515, IDC_SIZENWSE 32642, IDC_SIZENESW 32643, IDC_SIZEWE 32644,
// IDC_SIZENS 32645, IDC_SIZEALL 32646, IDC_NO 32648, IDC_HAND 32649); others show the arrow.
void SetCursorShape(HWND hwnd, int idc);
// Caret position (client coordinates) for the input method's candidate list.
void SetCompositionSpot(HWND hwnd, POINT caret);
// The input method's text being composed in a window (also ImmGetCompositionStringW GCS_COMPSTR).
std::wstring CompositionText(HWND hwnd);

// System services for the layer's own calls, while a display runs (all false/empty without one).
// RegisterHotKey: a passive grab on the display; false with ERROR_HOTKEY_ALREADY_REGISTERED when
// another program holds the combination. WM_HOTKEY is then posted to hwnd.
bool GrabHotKey(HWND hwnd, int id, UINT modifiers, UINT vk, DWORD* error);
bool ReleaseHotKey(HWND hwnd, int id);
// The clipboard: text set here is offered to every program on the display; reading gives the
// text of whichever program owns it (nullopt when nobody offers text or there is no display).
bool PublishClipboardText(const std::wstring& text);
std::optional<std::wstring> ReadClipboardText(int timeoutMs = 1000);

// The running backend (clipboard, monitors, DPI, hot keys); nullptr when headless.
Backend* DisplayBackend();

}  // namespace zu::x11

ZU_WIN_API_END
