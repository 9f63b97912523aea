// The notice shown over a pad under maintenance or forbidden from use while
// the pointer is on it: created hidden once and only shown and hidden.
#pragma once

#include <string>

#include "duilib/Window/UIWindow.h"

class CDisabledDeviceWindowsUI : public DuiLib::WindowImplBase {
 public:
  explicit CDisabledDeviceWindowsUI(HWND mainWindow);
  LPCTSTR GetWindowClassName() const override { return L"DisabledDeviceWindowsUI"; }
  void SetNotice(const std::string& padCode, const std::string& text, bool maintenance);
  void SetStateImage(bool maintenance);
  // Shows the notice at the screen point with its own size.
  void ShowAt(POINT at);
  const std::string& PadCode() const { return padCode_; }
  LRESULT HandleMessage(UINT msg, WPARAM wParam, LPARAM lParam) override;

 protected:
  DuiLib::CDuiString GetSkinFile() override { return L"DeviceUI/DisableDeviceWindowsUI.xml"; }

 private:
  std::string padCode_;
};
