// Binding a phone to an existing account for the real-name check, over the
// main window once the signed-in user's record asks for it: a picture code,
// the texted code and the binding request.
#pragma once

#include "Module/WndBase/WndBaseUI.h"
#include "login/phone_bind_form.h"

class OldUserBindPhoneUI : public WndBaseUI {
 public:
  explicit OldUserBindPhoneUI(HWND owner);

  // Shows the window modally over owner when the signed-in user's record asks for a phone and none
  // is bound yet, and returns once it has closed; true then, false when nothing was asked.
  static bool ShowBindPhone(HWND owner);

  void Notify(DuiLib::TNotifyUI& msg) override;
  void OperateServiceEvent(OPERATION_DATA* record, bool& handled) override;
  LRESULT HandleMessage(UINT msg, WPARAM wParam, LPARAM lParam) override;
  void OnFinalMessage(HWND hwnd) override;

 private:
  void SendBind();

  PhoneBindForm form_;
};
