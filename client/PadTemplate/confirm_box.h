// A template box the user answers with its confirm button, or leaves with close or cancel.
#pragma once

#include "Module/WndBase/WndBaseUI.h"

class TemplateConfirmBox : public WndBaseUI {
 public:
  using WndBaseUI::WndBaseUI;
  bool IsConfirmed() const { return confirmed_; }
  void Notify(DuiLib::TNotifyUI& msg) override;

 private:
  bool confirmed_ = false;
};
