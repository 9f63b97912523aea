// The check of a sign-in from a device the account has not used: an SMS
// code to the account's bound phone, after a picture code; the login window
// then signs in again with the code.
#pragma once

#include <functional>
#include <string>

#include "Module/WndBase/WndBaseUI.h"
#include "login/code_form.h"

class CNewDeviceVerifyUI : public WndBaseUI {
 public:
  // signIn gets the SMS code (blanks sent as "%20"); closed runs when the window is gone.
  CNewDeviceVerifyUI(HWND parent, const std::string& message, std::function<void(const std::string&)> signIn,
                     std::function<void()> closed);

  void SetPhone(const std::string& phone, const std::string& region);
  // Fills the labels and asks for the picture code; call once after construction (the window is
  // created while the base is built, before this object's members exist).
  void Start();
  void Notify(DuiLib::TNotifyUI& msg) override;
  void OperateServiceEvent(OPERATION_DATA* record, bool& handled) override;
  void OnFinalMessage(HWND hwnd) override;

  // "138****8000": the four characters from the fourth on are masked, as far as the number reaches.
  static std::string MaskPhone(const std::string& phone);

 private:
  void RequestImageCode();
  void ShowBox(const std::wstring& text);

  CodeForm form_;
  std::string phone_;
  std::string region_;
  std::string message_;
  std::function<void(const std::string&)> signIn_;
  std::function<void()> closed_;
};
