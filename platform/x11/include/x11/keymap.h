// Virtual-key codes for X keysyms and back (for passive grabs of hot keys).
#pragma once

#include <X11/X.h>
#include <X11/Xlib.h>

#include <string>

#include "win/api.h"
#include "win/types.h"

ZU_WIN_API_BEGIN

namespace zu::x11 {

// The virtual key of an unshifted keysym; 0 when the key has none.
UINT VirtualKeyFromKeysym(KeySym sym);
// The virtual key of a key event from its level-0 keysym and the keysym its modifiers and locks
// chose: the numeric pad follows NumLock (digits and the decimal key when on, navigation when
// off), every other key is named by its level-0 keysym; 0 when the key has none.
UINT VirtualKeyOfKey(KeySym level0, KeySym chosen);
// The keysym to grab for a virtual key; NoSymbol when there is none.
KeySym KeysymFromVirtualKey(UINT vk);
// What the key that gives this virtual key types on the display's current layout and group, at the
// level shift and AltGr choose; empty when no key gives it or it types nothing. Event thread only.
std::u32string TextOfVirtualKey(Display* display, UINT vk, bool shift, bool altGr);

}  // namespace zu::x11

ZU_WIN_API_END
