// The five-hint tour of the main window a new user sees once: each "next" shows the next hint where its
// control sits, each "front" goes a hint back.
#pragma once

#include "Module/WndBase/WndBaseUI.h"

class PopVersionNewUI : public WndBaseUI {
 public:
  explicit PopVersionNewUI(HWND owner);
  LRESULT HandleMessage(UINT msg, WPARAM wParam, LPARAM lParam) override;
  void Notify(DuiLib::TNotifyUI& msg) override;
  // The hint shown, 0-4.
  int Hint() const { return hint_; }

 private:
  void ShowHint(int hint);

  HWND owner_;
  int hint_ = 0;
};
