// The box that asks before cloud-disk files are deleted.
#pragma once

#include "Module/WndBase/WndBaseUI.h"

namespace clouddisk {

class CloudDiskAlertUI : public WndBaseUI {
 public:
  CloudDiskAlertUI(HWND parent, int kind);
  void Notify(DuiLib::TNotifyUI& msg) override;
  bool IsConfirmed() const { return confirmed_; }

 private:
  int kind_;
  bool confirmed_ = false;
};

}  // namespace clouddisk
