// Hot-key texts as the hot-key field shows them ("Ctrl + Shift + F1"), read
// back into the flags and key code that registration and storage use.
#pragma once

#include <string>

#include "win/types.h"

namespace settings {

struct ParsedHotKey {
  UINT modifiers = 0;    // registration flags: Alt 1, Ctrl 2, Shift 4, Win 8
  UINT key = 0;          // virtual-key code
  bool readable = true;  // false when a part names no key this reader knows
};

ParsedHotKey ParseHotKeyText(const std::string& utf8);

// Registration flags (Alt 1, Ctrl 2, Shift 4) to the field's flags (Shift 1,
// Ctrl 2, Alt 4) and back, bit by bit; Win has no flag in the field.
WORD RegisterFlagsToField(UINT modifiers);
UINT FieldFlagsToRegister(WORD flags);

}  // namespace settings
