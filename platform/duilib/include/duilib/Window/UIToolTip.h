// The small top-level window that shows a hovered control's tooltip. Each paint
// manager owns one, shown after the hover delay and hidden on leave or click.
#pragma once

#include "duilib/Window/UIWindow.h"

namespace DuiLib {

class CToolTipWnd : public WindowImplBase {
 public:
  LPCTSTR GetWindowClassName() const override { return _T("ToolTipWnd"); }
  // Shows the text below a screen point, wrapped at maxWidth skin pixels; the
  // window is made at first use, owned by `owner`, and never takes the focus.
  bool ShowAt(HWND owner, LPCTSTR text, int maxWidth, POINT screenPt);
  void Hide();
  bool IsShown() const;
  CDuiString GetText();

 protected:
  CDuiString GetSkinFile() override;
};

}  // namespace DuiLib
