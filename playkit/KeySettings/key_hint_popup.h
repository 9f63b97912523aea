// The key editor's hint beside the key window being edited: what to press. It goes by itself after a
// few seconds (timer 4024), and when the editor's buttons change or the play window moves.
#pragma once

#include <string>

#include "duilib/UIlib.h"

class KeyHintPopup : public DuiLib::WindowImplBase {
 public:
  static constexpr UINT_PTR kHideTimer = 4024;
  static constexpr UINT kLifetimeMs = 3000;

  explicit KeyHintPopup(HWND owner);
  LPCTSTR GetWindowClassName() const override { return _T("KeyHintPopup"); }
  LRESULT HandleCustomMessage(UINT msg, WPARAM wParam, LPARAM lParam, BOOL& handled) override;

  // Shows the text below the anchor (screen coordinates), or above it when the screen ends below.
  void ShowBeside(const std::wstring& text, const RECT& anchor);
  void Hide();
  bool IsShown() const;
  std::wstring Text();

 protected:
  DuiLib::CDuiString GetSkinFile() override { return _T("PlayUI/xml/KeyHintPopup.xml"); }
};
