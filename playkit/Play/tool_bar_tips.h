// The tip beside a hovered tool-bar button: one pop-up a window, the item's text (the switch buttons
// show the host's texts, else their text with the hot key), kept beside the window while it moves.
#pragma once

#include <string>

#include "duilib/UIlib.h"

class CToolTipsUI;
struct PlayParams;

// A control's rectangle on the screen: where pop-ups anchored to a tool-bar button go.
RECT ControlRectOnScreen(HWND window, const DuiLib::CControlUI* control);

class ToolBarTips {
 public:
  explicit ToolBarTips(const PlayParams& params) : params_(params) {}

  // The pop-up while it is a window.
  CToolTipsUI* Tip() const;
  void ShowFor(HWND window, DuiLib::CControlUI* button);
  // The pop-up told it is gone.
  void Forget(HWND gone);
  void KeepBeside(HWND window, double dpiScale);
  // The group's texts for the switch buttons.
  void SetSwitchTexts(const std::string& previous, const std::string& next);
  std::wstring TextOf(DuiLib::CControlUI* button) const;

 private:
  const PlayParams& params_;
  CToolTipsUI* tip_ = nullptr;  // deletes itself; valid while tipHwnd_ is a window
  HWND tipHwnd_ = nullptr;
  std::wstring switchPrevious_;
  std::wstring switchNext_;
};
