// The settings window's last page: the client version and the buttons that
// open the legal pages and the web site (their addresses are the skin's
// "userdata" of each button).
#pragma once

#include "duilib/Core/UIContainer.h"
#include "duilib/Core/UIManager.h"

class CSettingsAboutUsUI : public DuiLib::CContainerUI {
 public:
  CSettingsAboutUsUI(DuiLib::CPaintManagerUI* pm, HWND owner);

 private:
  DuiLib::CPaintManagerUI* pm_;
  HWND owner_;
};
