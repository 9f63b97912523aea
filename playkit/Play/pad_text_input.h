// The PC's input method for the pad's text field: with local input on, the window's input-method
// context is attached only while the pad's text field has the focus (the pad's cursor states), and a
// composition's committed text goes to the pad as one string.
#pragma once

#include <functional>
#include <string>
#include <utility>

#include "win/imm.h"

class PadTextInput {
 public:
  static constexpr int kCursorInputActive = 32767;
  static constexpr int kCursorInputFinished = 32764;

  PadTextInput(std::function<HWND()> hwnd, std::function<void(const std::string& text)> send)
      : hwnd_(std::move(hwnd)), send_(std::move(send)) {}

  // The window is made: inputLocal is the user's setting (1: the PC's input method types for the pad).
  void Attach(int inputLocal);
  // The pad's cursor state.
  void OnCursor(int state);
  // WM_IME_*; true when the committed text went to the pad (the kit does not type it a second time).
  bool OnImeMessage(UINT msg, LPARAM lParam, bool macroMode);
  bool Composing() const { return composing_; }
  bool PadInputActive() const { return padInputActive_; }
  // The committed text of the composition.
  std::string CommittedText();

 private:
  std::function<HWND()> hwnd_;
  std::function<void(const std::string& text)> send_;
  int inputLocal_ = -1;
  HIMC imeContext_ = nullptr;  // kept while the pad has no text field
  bool composing_ = false;
  bool padInputActive_ = false;
};
