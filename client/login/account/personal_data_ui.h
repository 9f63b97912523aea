// The signed-in user's personal data, popped up over the main window, with
// signing out.
#pragma once

#include "Module/WndBase/WndBaseUI.h"

// Posted to the main window: sign out (asks first), wParam 0, lParam 0.
inline constexpr UINT kPersonalSignOutMessage = 21065;

class CPersonalDataUI : public WndBaseUI {
 public:
  explicit CPersonalDataUI(HWND mainWindow);

  static const wchar_t* SkinFile() { return L"MainUI/PersonalDataUI.xml"; }
  static const wchar_t* WindowClassName() { return L"CPersonalDataUI"; }
  // Made hidden, filled with the user's name, account and id; the window deletes itself when closed.
  static CPersonalDataUI* Create(HWND mainWindow);
  // The user's data again, for a later showing.
  void Refill() { Fill(); }

  void Notify(DuiLib::TNotifyUI& msg) override;
  void OnFinalMessage(HWND hwnd) override;

 private:
  void Fill();
  HWND main_;
};
