// The translucent rectangle of the rubber-band selection: a layered pop-up
// over the main window whose borders show where the band goes on beyond the
// visible part.
#pragma once

#include "Module/WndBase/WndBaseUI.h"

class PopCoverUI : public WndBaseUI {
 public:
  explicit PopCoverUI(HWND owner);
  // Border widths: left, top, right, bottom.
  void SetBorders(RECT widths);
  RECT Borders() const { return borders_; }
  // The widths the window draws.
  RECT DrawnBorders() const { return main_ ? main_->GetBorderRect() : RECT{0, 0, 0, 0}; }

 private:
  DuiLib::CControlUI* main_ = nullptr;
  RECT borders_{2, 2, 2, 2};
};
