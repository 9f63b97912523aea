// The PC keyboard as the pad gets it: each key message of the play window translated (key codes, text
// for the pad's text field, keys for the key-mapping overlay), a key-up only after its key-down, and
// the keys still held lifted when the window loses the focus.
#pragma once

#include <bitset>
#include <functional>
#include <string>

#include "win/types.h"

class PadKeyboard {
 public:
  // Where the translated keys go; the window wires them.
  struct Sink {
    std::function<void(int action, int linuxCode)> key;
    std::function<void(const std::string& text)> text;
    std::function<void(int vk, UINT message)> mappedKey;
    // The first mapped key of the window (its report).
    std::function<void()> firstMappedKey;
  };
  struct State {
    bool padInputActive = false;    // the pad's text field has the focus
    bool keyMappingActive = false;  // key mapping is on and a video takes the keys
  };

  explicit PadKeyboard(Sink sink) : sink_(std::move(sink)) {}

  void KeyInput(UINT message, int virtualKey, State state);
  // Lifts on the pad what is held there: the keys down and a shift a shifted key pressed.
  void LiftHeldKeys();

 private:
  void LiftPadShift();

  Sink sink_;
  bool mappedKeySeen_ = false;
  int lastKey_ = -1;
  bool keyHeld_ = false;
  bool padShiftDown_ = false;  // a shifted key pressed shift on the pad, not yet lifted
  int secondKey_ = -1;
  std::bitset<256> keysDownOnPad_;  // keys whose key-down went the pad's way, by folded virtual-key code
};
