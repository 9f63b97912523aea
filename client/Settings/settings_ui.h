// The modal settings window: four pages in one tab layout, switched from the
// left bar, with the window's messages and notifications handed to the page
// that needs them.
#pragma once

#include "Module/WndBase/WndBaseUI.h"

class CSettingsCommonUI;
class CSettingsAboutUsUI;
class CSettingsSyncUI;
class CSettingsInterfaceUI;
namespace DuiLib {
class CTabLayoutUI;
}

class CSettingsUI : public WndBaseUI {
 public:
  static constexpr UINT_PTR kHotKeyTimer = 1101;
  // Posted to the main window on closing when the play-window page was seen.
  static constexpr UINT kMsgInterfaceSeen = 21105;

  // parent: the main window (the hot keys are registered for it).
  explicit CSettingsUI(HWND parent);
  ~CSettingsUI() override;

  LRESULT HandleMessage(UINT msg, WPARAM wParam, LPARAM lParam) override;
  void Notify(DuiLib::TNotifyUI& msg) override;

  CSettingsCommonUI* CommonPage() const { return commonPage_; }
  CSettingsInterfaceUI* InterfacePage() const { return interfacePage_; }
  // Shows the window modally; true when the common page changed the view mode.
  static bool Run(HWND parent);

 private:
  void InitPages();
  void OnOptionSelected(const std::wstring& name);

  DuiLib::CTabLayoutUI* tabs_ = nullptr;
  CSettingsCommonUI* commonPage_ = nullptr;
  CSettingsInterfaceUI* interfacePage_ = nullptr;
  CSettingsSyncUI* syncPage_ = nullptr;
  CSettingsAboutUsUI* aboutPage_ = nullptr;
  bool interfaceVisited_ = false;
};
