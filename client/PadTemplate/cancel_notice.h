// The notice after the making of a template was cancelled and its pad let go: a strip near the top of the
// screen that goes by itself after 2 s, or at its close or "know" button.
#pragma once

#include "Module/WndBase/WndBaseUI.h"

class PadCancelMsgBox : public WndBaseUI {
 public:
  static constexpr UINT_PTR kCloseTimer = 1;
  static constexpr UINT kShownMs = 2000;

  // Shows a new box over the parent; it frees itself when its window goes. Its window, or null.
  static HWND Show(HWND parent);
  void Notify(DuiLib::TNotifyUI& msg) override;
  LRESULT HandleMessage(UINT msg, WPARAM wParam, LPARAM lParam) override;
  void OnFinalMessage(HWND hwnd) override;

 private:
  explicit PadCancelMsgBox(HWND parent);
};
