// The pads a line-by-line paste from a clipboard window will use, numbered in order.
#pragma once

#include <string>

#include "Module/WndBase/WndBaseUI.h"

class ClipDevListUI : public WndBaseUI {
 public:
  ClipDevListUI(HWND parent, const std::string& padCode);

 protected:
  void Notify(DuiLib::TNotifyUI& msg) override;
};
