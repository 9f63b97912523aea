// Keyboard state (tracked from the key and mouse messages dispatched in this process).
#pragma once

#include <functional>
#include <string>

#include "win/api.h"
#include "win/types.h"

ZU_WIN_API_BEGIN

using SHORT = std::int16_t;

SHORT GetKeyState(int vk);
SHORT GetAsyncKeyState(int vk);
// The 256 key states as GetKeyState keeps them (0x80 down, 0x01 toggled).
BOOL GetKeyboardState(BYTE* state);
// What the key types with the key state given (shift, caps lock, AltGr as control with alt) on the
// keyboard layout the display reports; a US layout while no display tells. The number of UTF-16 units
// written, 0 when the key types nothing.
int ToUnicode(UINT vk, UINT scanCode, const BYTE* keyState, LPWSTR buffer, int size, UINT flags);

namespace zu::win {
// The display backend says what a key types on its keyboard layout (UTF-32, empty for nothing);
// null again when the display goes.
using KeyTextSource = std::function<std::u32string(UINT vk, bool shift, bool altGr)>;
void SetKeyTextSource(KeyTextSource source);
}  // namespace zu::win

ZU_WIN_API_END
