// The questions put before pads restart: the batch reset's confirmation, and
// the reboot dialog that offers a deep reboot for one pad and, for many pads,
// a delay between the batches of the reboot. They only return the choice.
#pragma once

#include <string>

#include "Module/WndBase/WndBaseUI.h"

namespace DuiLib {
class CEditUI;
class COptionUI;
}  // namespace DuiLib

// Reset to the factory state: 1 confirmed, 2 cancelled or closed.
class ResetDevWnd : public WndBaseUI {
 public:
  explicit ResetDevWnd(HWND parent);
  int Result() const { return result_; }
  void Notify(DuiLib::TNotifyUI& msg) override;

 private:
  int result_ = 2;
};

class RebotAlertUI : public WndBaseUI {
 public:
  enum Result { kClosed = 0, kReboot = 1, kDeepReboot = 2 };

  RebotAlertUI(HWND parent, bool padFlag, bool keepDelay, bool deepAllowed, int padCount);
  int Result() const { return result_; }
  // The delay the user set (0 unless the delay option is shown and on).
  int GetDelayTime();
  // The dialog's height before scaling.
  int BaseHeight() const { return height_; }
  void Notify(DuiLib::TNotifyUI& msg) override;

 private:
  void OnDelayEdited();

  int result_ = kClosed;
  int height_ = 0;
  std::wstring delayText_ = L"0";
  DuiLib::CEditUI* edit_ = nullptr;
  DuiLib::COptionUI* delayOpt_ = nullptr;
};
