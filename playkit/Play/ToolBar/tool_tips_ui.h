// The text of a hovered tool-bar button, beside it, for a moment. The pop-up
// closes itself when its time is up and tells its owner, which forgets it.
#pragma once

#include "duilib/UIlib.h"

class CToolTipsUI : public DuiLib::WindowImplBase {
 public:
  static constexpr UINT kGoneMessage = 1925;  // to the owner, when the pop-up is gone; wParam its handle
  static constexpr UINT_PTR kCloseTimer = 1;

  explicit CToolTipsUI(HWND owner);
  LPCTSTR GetWindowClassName() const override { return _T("ToolTipsUI"); }

  // Shows text to the left of a screen rectangle for lifetimeMs.
  void ShowBeside(const DuiLib::CDuiString& text, const RECT& anchor, UINT lifetimeMs);
  DuiLib::CDuiString Text();
  void OnFinalMessage(HWND hwnd) override;

 protected:
  DuiLib::CDuiString GetSkinFile() override { return _T("PlayUI/xml/tooltips_ui.xml"); }
  LRESULT HandleCustomMessage(UINT msg, WPARAM wParam, LPARAM lParam, BOOL& handled) override;

 private:
  HWND owner_;
};
