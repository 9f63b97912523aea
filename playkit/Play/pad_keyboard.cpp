#include "playkit/Play/pad_keyboard.h"

#include "playkit/KeyInput/key_code_table.h"
#include "playkit/KeyInput/key_translation.h"
#include "playkit/Util/play_services.h"
#include "win/input.h"

namespace {

bool IsShiftKey(int vk) { return vk == VK_SHIFT || vk == VK_LSHIFT || vk == VK_RSHIFT; }
bool IsDownKeyMessage(UINT message) { return message == WM_KEYDOWN || message == WM_SYSKEYDOWN; }
bool IsKeyCode(int vk) { return vk >= 0 && vk < 256; }

}  // namespace

void PadKeyboard::KeyInput(UINT message, int virtualKey, State state) {
  PlayKeys::KeyContext context;
  context.modifiers = PlayKeys::CurrentKeyModifiers();
  context.padInputActive = state.padInputActive;
  context.keyMappingActive = state.keyMappingActive;
  const PlayKeys::KeyTranslation t = PlayKeys::TranslateKey(message, virtualKey, context);
  if (t.copyPasteShortcut) return;
  const bool down = IsDownKeyMessage(message);
  // Shift itself is never sent, but the shift a shifted key pressed on the pad goes up with it.
  if (IsShiftKey(virtualKey) && !down) LiftPadShift();
  // A key-up follows its key-down: the pad never gets the release of a key it did not see pressed
  // (Esc leaving full screen, a key pressed before the pad connected, one already lifted on focus loss).
  // Keys the pad tells not apart (a numeric-pad digit and its main-keyboard digit) count as one.
  const int padKey = PlayKeys::FoldNumericPad(virtualKey);
  if (!IsKeyCode(padKey)) return;
  if (down) {
    keysDownOnPad_.set(static_cast<std::size_t>(padKey));
  } else {
    if (!keysDownOnPad_.test(static_cast<std::size_t>(padKey))) return;
    keysDownOnPad_.reset(static_cast<std::size_t>(padKey));
  }
  PLOG_D("key value = %d", virtualKey);
  if (t.lastKey) lastKey_ = *t.lastKey;
  if (t.keyHeld) keyHeld_ = *t.keyHeld;
  if (t.clearSecondKey) secondKey_ = -1;
  for (const PlayKeys::KeyOutput& out : t.outputs) {
    switch (out.kind) {
      case PlayKeys::KeyOutputKind::Key:
        if (out.code == PlayKeys::VkToLinuxKey(VK_SHIFT)) padShiftDown_ = out.action == PlayKeys::kActionDown;
        sink_.key(out.action, out.code);
        break;
      case PlayKeys::KeyOutputKind::Text: sink_.text(out.text); break;
      case PlayKeys::KeyOutputKind::KeyMapping:
        if (!mappedKeySeen_) {
          mappedKeySeen_ = true;
          sink_.firstMappedKey();
        }
        sink_.mappedKey(out.code, message);
        break;
    }
  }
}

void PadKeyboard::LiftHeldKeys() {
  if (keyHeld_) {
    for (int key : {lastKey_, secondKey_}) {
      if (key == -1) continue;
      sink_.key(PlayKeys::kActionUp, PlayKeys::VkToLinuxKey(key));
      if (const int padKey = PlayKeys::FoldNumericPad(key); IsKeyCode(padKey))
        keysDownOnPad_.reset(static_cast<std::size_t>(padKey));
    }
    lastKey_ = secondKey_ = -1;
    keyHeld_ = false;
  }
  LiftPadShift();
}

void PadKeyboard::LiftPadShift() {
  if (!padShiftDown_) return;
  padShiftDown_ = false;
  sink_.key(PlayKeys::kActionUp, PlayKeys::VkToLinuxKey(VK_SHIFT));
}
