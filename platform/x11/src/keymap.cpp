/*
 * Converts between X keysyms and Windows virtual key codes, and finds the text a virtual key would
 * type on the current layout. Letters, digits, function keys and keypad digits are computed as
 * ranges, and the rest goes through one table that is searched in both directions. The order of
 * that table matters: where several keysyms share a code, the first one is the answer of the
 * reverse lookup. Unknown input gives 0, NoSymbol or empty text, and callers test for that.
 */
#include "x11/keymap.h"

#include <X11/XKBlib.h>
#include <X11/Xutil.h>
#include <X11/keysym.h>

#include <array>
#include <utility>

#include <xkbcommon/xkbcommon.h>

namespace zu::x11 {
namespace {

// Keys whose codes are not a plain range. Left and right modifier keys report
// the generic code in key messages, as the platform's key messages do.
constexpr std::array<std::pair<KeySym, UINT>, 61> kTable{{
    {XK_BackSpace, VK_BACK},
    {XK_Tab, VK_TAB},
    {XK_ISO_Left_Tab, VK_TAB},
    {XK_Return, VK_RETURN},
    {XK_KP_Enter, VK_RETURN},
    {XK_Escape, VK_ESCAPE},
    {XK_space, VK_SPACE},
    {XK_Prior, VK_PRIOR},
    {XK_Next, VK_NEXT},
    {XK_End, VK_END},
    {XK_Home, VK_HOME},
    {XK_Left, VK_LEFT},
    {XK_Up, VK_UP},
    {XK_Right, VK_RIGHT},
    {XK_Down, VK_DOWN},
    {XK_Insert, VK_INSERT},
    {XK_Delete, VK_DELETE},
    {XK_Shift_L, VK_SHIFT},
    {XK_Shift_R, VK_SHIFT},
    {XK_Control_L, VK_CONTROL},
    {XK_Control_R, VK_CONTROL},
    {XK_Alt_L, VK_MENU},
    {XK_Alt_R, VK_MENU},
    {XK_Meta_L, VK_MENU},
    {XK_Meta_R, VK_MENU},
    {XK_ISO_Level3_Shift, VK_MENU},
    {XK_Super_L, VK_LWIN},
    {XK_Super_R, VK_RWIN},
    {XK_Menu, 0x5D},
    {XK_Pause, VK_PAUSE},
    {XK_Caps_Lock, VK_CAPITAL},
    {XK_Num_Lock, 0x90},
    {XK_Scroll_Lock, 0x91},
    {XK_Print, 0x2C},
    {XK_KP_Multiply, 0x6A},
    {XK_KP_Add, 0x6B},
    {XK_KP_Separator, 0x6C},
    {XK_KP_Subtract, 0x6D},
    {XK_KP_Decimal, 0x6E},
    {XK_KP_Divide, 0x6F},
    {XK_KP_Home, VK_HOME},
    {XK_KP_End, VK_END},
    {XK_KP_Prior, VK_PRIOR},
    {XK_KP_Next, VK_NEXT},
    {XK_KP_Left, VK_LEFT},
    {XK_KP_Up, VK_UP},
    {XK_KP_Right, VK_RIGHT},
    {XK_KP_Down, VK_DOWN},
    {XK_KP_Insert, VK_INSERT},
    {XK_KP_Delete, VK_DELETE},
    {XK_KP_Begin, 0x0C},  // the pad's 5 without NumLock: VK_CLEAR
    {XK_semicolon, 0xBA},
    {XK_equal, 0xBB},
    {XK_comma, 0xBC},
    {XK_minus, 0xBD},
    {XK_period, 0xBE},
    {XK_slash, 0xBF},
    {XK_grave, 0xC0},
    {XK_bracketleft, 0xDB},
    {XK_backslash, 0xDC},
    {XK_bracketright, 0xDD},
}};
// Handled by name in both lookups, as it is not in the table.
constexpr KeySym kApostrophe = XK_apostrophe;
constexpr UINT kVkOemQuote = 0xDE;

}  // namespace

// Upper and lower case letters give the same code, since a virtual key names a key and not a
// character: XK_c and XK_C both give 'C'. A shifted symbol such as XK_exclam has no code here and
// gives 0.
UINT VirtualKeyFromKeysym(KeySym sym) {
  if (sym >= XK_a && sym <= XK_z) return static_cast<UINT>('A' + (sym - XK_a));
  if (sym >= XK_A && sym <= XK_Z) return static_cast<UINT>('A' + (sym - XK_A));
  if (sym >= XK_0 && sym <= XK_9) return static_cast<UINT>('0' + (sym - XK_0));
  if (sym >= XK_F1 && sym <= XK_F24) return static_cast<UINT>(VK_F1 + (sym - XK_F1));
  if (sym >= XK_KP_0 && sym <= XK_KP_9) return static_cast<UINT>(VK_NUMPAD0 + (sym - XK_KP_0));
  if (sym == kApostrophe) return kVkOemQuote;
  for (const auto& [keysym, vk] : kTable) {
    if (keysym == sym) return vk;
  }
  return 0;
}

// Picks the keysym that identifies the key. Ordinary keys go by their unshifted keysym, so Shift+1
// is still '1' and not an unknown exclamation mark.
UINT VirtualKeyOfKey(KeySym level0, KeySym chosen) {
  // Keypad keys change meaning with Num Lock, so the chosen keysym decides: XK_KP_End with XK_KP_1
  // gives VK_NUMPAD0 + 1, and XK_KP_End twice gives VK_END.
  if (IsKeypadKey(level0) && IsKeypadKey(chosen)) return VirtualKeyFromKeysym(chosen);
  const UINT vk = VirtualKeyFromKeysym(level0);
  // The fallback serves keys whose unshifted keysym is absent or has no code.
  return vk != 0 ? vk : VirtualKeyFromKeysym(chosen);
}

// Not an exact inverse: letters come back in lower case, and VK_RETURN gives XK_Return, never
// XK_KP_Enter, because the main key stands earlier in the table.
KeySym KeysymFromVirtualKey(UINT vk) {
  if (vk >= 'A' && vk <= 'Z') return XK_a + (vk - 'A');
  if (vk >= '0' && vk <= '9') return XK_0 + (vk - '0');
  if (vk >= VK_F1 && vk <= VK_F1 + 23) return XK_F1 + (vk - VK_F1);
  if (vk >= VK_NUMPAD0 && vk <= VK_NUMPAD0 + 9) return XK_KP_0 + (vk - VK_NUMPAD0);
  if (vk == kVkOemQuote) return kApostrophe;
  // First match wins, so generic modifiers map to their left key.
  for (const auto& [keysym, code] : kTable) {
    if (code == vk) return keysym;
  }
  return NoSymbol;
}

std::u32string TextOfVirtualKey(Display* display, UINT vk, bool shift, bool altGr) {
  if (display == nullptr || vk == 0) return {};
  XkbStateRec state{};
  // The core map addressed below has columns for two groups, so the group is cut to 0 or 1. If the
  // state can't be read, the first group is used.
  const unsigned group = XkbGetState(display, XkbUseCoreKbd, &state) == Success ? (state.group & 1u) : 0;
  int minCode = 0, maxCode = 0;
  XDisplayKeycodes(display, &minCode, &maxCode);
  // Asked of the server each time, so a layout changed a moment ago counts at once.
  int perCode = 0;
  KeySym* map = XGetKeyboardMapping(display, static_cast<KeyCode>(minCode), maxCode - minCode + 1, &perCode);
  if (map == nullptr) return {};
  // The core map's columns: group 1 levels 1-2, group 2 levels 1-2, then the same for levels 3-4.
  auto at = [&](int code, unsigned level) -> KeySym {
    // Group 0 uses columns 0, 1, 4 and 5, and group 1 uses 2, 3, 6 and 7. For group 1 at level 2
    // this is 4 + 1 * 2 + 0 = 6.
    const unsigned column = level < 2 ? group * 2 + level : 4 + group * 2 + (level - 2);
    // The server may return fewer columns than the layout above needs; reading on would give a
    // keysym of the next key.
    if (static_cast<int>(column) >= perCode) return NoSymbol;
    return map[static_cast<std::size_t>(code - minCode) * static_cast<std::size_t>(perCode) + column];
  };
  // Shift adds 1 and AltGr adds 2, so both together select level 3.
  const unsigned level = (shift ? 1u : 0u) + (altGr ? 2u : 0u);
  std::u32string text;
  for (int code = minCode; code <= maxCode; ++code) {
    const KeySym level0 = at(code, 0);
    // Finds the physical key by its unshifted keysym in the current group, skipping key codes with
    // nothing there.
    if (level0 == NoSymbol || VirtualKeyOfKey(level0, level0) != vk) continue;
    KeySym chosen = at(code, level);
    // With nothing at the AltGr level the character is the one without AltGr, and failing that the
    // unshifted one.
    if (chosen == NoSymbol) chosen = at(code, shift ? 1u : 0u);
    if (chosen == NoSymbol) chosen = level0;
    // Gives 0 for keysyms that stand for no character, such as the arrows, and the text then stays
    // empty.
    const std::uint32_t c = xkb_keysym_to_utf32(static_cast<xkb_keysym_t>(chosen));
    if (c != 0) text.assign(1, static_cast<char32_t>(c));
    // The first key code that matches decides, even if it yields no text.
    break;
  }
  // The loop leaves by break and not by return, so the map is freed on each path that obtained it.
  XFree(map);
  return text;
}

}  // namespace zu::x11
