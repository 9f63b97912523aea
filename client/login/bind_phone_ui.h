// Binding a phone to the account at sign-in, when the phone-binding reminder
// asks for it: a picture code, the texted code, and the binding request;
// closing the window without binding goes on to the main window as well.
#pragma once

#include <functional>

#include "Module/WndBase/WndBaseUI.h"
#include "login/phone_bind_form.h"

class CLoginBindPhoneUI : public WndBaseUI {
 public:
  // done runs once the user bound a phone or skipped.
  CLoginBindPhoneUI(HWND parent, std::function<void()> done);

  void Start();
  void Notify(DuiLib::TNotifyUI& msg) override;
  void OperateServiceEvent(OPERATION_DATA* record, bool& handled) override;
  void OnFinalMessage(HWND hwnd) override;

 private:
  void SendBind();

  PhoneBindForm form_;
  std::function<void()> done_;
  bool finished_ = false;  // skipped or bound by the user
};
