// A window's instruction tip: one text in a small window under a control, shown until hidden.
#pragma once

#include <string>

#include "win/types.h"

class InstructionTip {
 public:
  InstructionTip() = default;
  InstructionTip(const InstructionTip&) = delete;
  InstructionTip& operator=(const InstructionTip&) = delete;
  ~InstructionTip();

  // The tip's window is made on first use; `at` is a control's rectangle in the owner's client area.
  void Show(HWND owner, const std::wstring& text, RECT at);
  void Hide();
  // The tip's window (null before first use or once gone), and its text.
  HWND Window() const;
  std::wstring Text() const;

 private:
  class Wnd;
  Wnd* wnd_ = nullptr;  // deletes itself when its window goes
  HWND hwnd_ = nullptr;
};
