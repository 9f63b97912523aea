/*
 * Turns one window key message into ordered pad outputs and updates for the window's key slots,
 * keeping no state between calls. TranslateKey tries its cases in a fixed order: copy and paste,
 * lone shift, shifted key, key mapping, text field, plain key. The shifted case returns before
 * numeric-pad folding, so those keys keep their own codes there.
 */
#include "playkit/KeyInput/key_translation.h"

#include "playkit/KeyInput/key_code_table.h"
#include "win/input.h"

namespace PlayKeys {

namespace {

constexpr int kVkShift = 16;
constexpr int kVkC = 67;
constexpr int kVkV = 86;
constexpr int kVkNumpad0 = 96;
constexpr int kVkNumpad9 = 105;
constexpr int kVkNumpadPlus = 107;
constexpr int kVkNumpadMinus = 109;
constexpr int kVkNumpadSlash = 111;
constexpr int kVkMinus = 189;
constexpr int kVkEquals = 187;

bool IsDownMessage(unsigned message) { return message == WM_KEYDOWN || message == WM_SYSKEYDOWN; }

bool IsDigit(int vk) { return vk >= '0' && vk <= '9'; }
bool IsLetter(int vk) { return vk >= 'A' && vk <= 'Z'; }

// An unmapped key still makes an output, with code -1, so escape gives an event rather than
// nothing.
KeyOutput Key(int action, int virtualKey) {
  return {.kind = KeyOutputKind::Key, .action = action, .code = VkToLinuxKey(virtualKey), .text = {}};
}

}  // namespace

int FoldNumericPad(int vk) {
  if (vk >= kVkNumpad0 && vk <= kVkNumpad9) return '0' + (vk - kVkNumpad0);
  // Both runs have the same order, so 109, 110, 111 become 189, 190, 191.
  if (vk >= kVkNumpadMinus && vk <= kVkNumpadSlash) return kVkMinus + (vk - kVkNumpadMinus);
  return vk;
}

KeyModifiers CurrentKeyModifiers() {
  // The high bit tells whether the key is held; caps lock below reads the low bit, the toggle.
  auto down = [](int vk) { return (GetKeyState(vk) & 0x8000) != 0; };
  return {.shift = down(VK_SHIFT),
          .control = down(VK_CONTROL) || down(VK_LCONTROL) || down(VK_RCONTROL),
          .capsLock = (GetKeyState(VK_CAPITAL) & 1) != 0};
}

KeyTranslation TranslateKey(unsigned message, int vk, const KeyContext& context) {
  KeyTranslation result;
  // Covers down and up, with or without shift, and leaves the key slots unset.
  if ((vk == kVkC || vk == kVkV) && context.modifiers.control) {
    result.copyPasteShortcut = true;
    return result;
  }
  if (vk == kVkShift) return result;
  const bool down = IsDownMessage(message);
  if (context.modifiers.shift) {
    // The pad applies the shift itself: press it around the key.
    result.lastKey = vk;
    result.keyHeld = down;  // so a lost focus lifts it
    if (down) {
      result.outputs = {Key(kActionDown, kVkShift), Key(kActionDown, vk)};
    } else {
      // Reverse of the press order, so shift is still down while the key goes up.
      result.outputs = {Key(kActionUp, vk), Key(kActionUp, kVkShift)};
    }
    return result;
  }
  // A mapped key fires as the editor captured it: a numeric-pad digit keeps its own code there.
  const int captured = vk;
  vk = FoldNumericPad(vk);
  const int action = down ? kActionDown : kActionUp;
  // The pad takes numeric-pad "+" as shift and "=" before its own code.
  if (vk == kVkNumpadPlus) result.outputs = {Key(action, kVkShift), Key(action, kVkEquals)};
  result.lastKey = down ? vk : -1;
  result.keyHeld = down;
  result.clearSecondKey = true;
  if (context.keyMappingActive && !context.padInputActive) {
    result.outputs.push_back({.kind = KeyOutputKind::KeyMapping, .action = 0, .code = captured, .text = {}});
    return result;
  }
  // Only the down message makes text, so the matching up goes on to a plain key event.
  if (context.padInputActive && down && (IsDigit(vk) || IsLetter(vk))) {
    char c = static_cast<char>(vk);
    if (IsLetter(vk) && !context.modifiers.capsLock) c = static_cast<char>(c - 'A' + 'a');
    result.outputs.push_back({.kind = KeyOutputKind::Text, .action = 0, .code = 0, .text = std::string(1, c)});
    return result;
  }
  result.outputs.push_back(Key(action, vk));
  return result;
}

}  // namespace PlayKeys
