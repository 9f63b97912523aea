// What one key message of the play window becomes for the pad: key events
// with Linux codes, a character for the pad's text field, or a key for the
// key-mapping overlay. Pure: the window passes the key state in and carries
// out the result (sending, the key-held slots, the key-mapping report).
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace PlayKeys {

// Key event actions.
inline constexpr int kActionDown = 1;
inline constexpr int kActionUp = 2;
inline constexpr int kActionPress = 3;  // a complete press, for the tool-bar keys

struct KeyModifiers {
  bool shift = false;     // shift held
  bool control = false;   // any control key held
  bool capsLock = false;  // caps lock toggled on
};

// Numeric-pad digits, "-", "." and "/" onto the main keyboard's keys; "*" and "+" keep their own codes.
int FoldNumericPad(int vk);

// The modifiers as the layer's current key state has them.
KeyModifiers CurrentKeyModifiers();

struct KeyContext {
  KeyModifiers modifiers;
  bool padInputActive = false;    // the pad reports an active text field
  bool keyMappingActive = false;  // key mapping on and a video control to take the keys
};

enum class KeyOutputKind {
  Key,         // action, code (-1 for an unmapped key, sent as it is)
  Text,        // text: one character for the pad's text field
  KeyMapping,  // code: the virtual key (after numeric-pad folding) for the key-mapping overlay
};

struct KeyOutput {
  KeyOutputKind kind = KeyOutputKind::Key;
  int action = 0;
  int code = 0;
  std::string text;
  bool operator==(const KeyOutput&) const = default;
};

struct KeyTranslation {
  // Ctrl+C / Ctrl+V: the message handler copies and pastes; nothing here, not even logged.
  bool copyPasteShortcut = false;
  std::vector<KeyOutput> outputs;  // in sending order
  // Updates of the window's key slots; unset: unchanged.
  std::optional<int> lastKey;  // the last key held, -1 for none
  std::optional<bool> keyHeld;
  bool clearSecondKey = false;  // the second key slot goes back to -1
};

// message: key down, system key down, key up or system key up.
KeyTranslation TranslateKey(unsigned message, int virtualKey, const KeyContext& context);

}  // namespace PlayKeys
