// The modal settings window: four pages in one tab layout, switched from the
// left bar, with the window's messages and notifications handed to the page
// that needs them.
#pragma once

#include "Module/WndBase/WndBaseUI.h"

class CSettingsCommonUI;
class CSettingsAboutUsUI;
class CSettingsSyncUI;
namespace DuiLib {
class CTabLayoutUI;
}

class CSettingsUI : public WndBaseUI {
 public:
  static constexpr UINT_PTR kHotKeyTimer = 1101;

  // parent: the main window (the hot keys are registered for it).
  explicit CSettingsUI(HWND parent);
  ~CSettingsUI() override;

  LRESULT HandleMessage(UINT msg, WPARAM wParam, LPARAM lParam) override;
  void Notify(DuiLib::TNotifyUI& msg) override;

  CSettingsCommonUI* CommonPage() const { return commonPage_; }
  // Shows the window modally; true when the common page changed the view mode.
  static bool Run(HWND parent);

 private:
  void InitPages();
  void OnOptionSelected(const std::wstring& name);

  DuiLib::CTabLayoutUI* tabs_ = nullptr;
  CSettingsCommonUI* commonPage_ = nullptr;
  CSettingsSyncUI* syncPage_ = nullptr;
  CSettingsAboutUsUI* aboutPage_ = nullptr;
};
