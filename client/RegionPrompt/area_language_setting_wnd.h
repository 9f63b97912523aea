// The start-up prompt shown when the system's locale is not simplified
// Chinese: it explains why texts may look wrong and lets the user ask not to
// be told again.
#pragma once

#include "Module/WndBase/WndBaseUI.h"

class AreaLanguageSettingWnd : public WndBaseUI {
 public:
  AreaLanguageSettingWnd();
  void Notify(DuiLib::TNotifyUI& msg) override;
  void OnFinalMessage(HWND hwnd) override;
  // Here there is no region settings panel to open: the note goes to the log and 0 is answered.
  int OpenAreaPanel();
};

// Shows the prompt modally when the locale is another one and the user did not ask for silence.
void CheckAreaLanguageSetting();
