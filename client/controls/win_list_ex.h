// The account drop-down under the login window's account field: a popup
// list of the saved accounts, placed by its owner.
#pragma once

#include "duilib/Window/UIWindow.h"

class CWinListExUI : public DuiLib::WindowImplBase {
 public:
  CWinListExUI(HWND owner, int x, int y);
  ~CWinListExUI() override;
  LPCTSTR GetWindowClassName() const override { return _T("WinListEx"); }

  HWND GetOwnerWnd() const { return owner_; }
  const DuiLib::CDuiString& GetSelectedText() const { return text_; }
  int GetSelectedIndex() const { return selected_; }

 protected:
  DuiLib::CDuiString GetSkinFile() override { return _T("LoginUI/AccountList.xml"); }

  HWND owner_ = nullptr;
  DuiLib::CDuiString text_;
  bool flag_ = false;
  int selected_ = -1;
};
