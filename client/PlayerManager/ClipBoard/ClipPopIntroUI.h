// The intro pop-up beside the clipboard window's "btn_intro".
#pragma once

#include "Module/WndBase/WndBaseUI.h"

class ClipPopIntroUI : public WndBaseUI {
 public:
  explicit ClipPopIntroUI(HWND parent);
  void OnFinalMessage(HWND hwnd) override;
};
