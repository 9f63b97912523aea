// The settings window's page for group control: closing sync, the delay of
// synchronised input, window arrangement, local input and how the leading
// window is chosen.
#pragma once

#include "duilib/Core/UIContainer.h"
#include "duilib/Core/UIManager.h"

class CSettingsSyncUI : public DuiLib::CContainerUI {
 public:
  CSettingsSyncUI(DuiLib::CPaintManagerUI* pm, HWND owner);
  // Loads the stored values (when the user's System.ini exists).
  void InitControl();
  void OnNotify(DuiLib::TNotifyUI& msg);
  void ShowRankRemind();
  void Save();

 private:
  DuiLib::CControlUI* Find(const wchar_t* name) const;
  bool Selected(const wchar_t* name) const;
  void Select(const wchar_t* name, bool selected);
  void UpdateTipOption();

  DuiLib::CPaintManagerUI* pm_;
  HWND owner_;
  const wchar_t* initialMode_ = nullptr;
};
