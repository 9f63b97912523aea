// The registration page inside the login window: an e-mail address, a
// picture code, the e-mailed code and a password; the sign-in request
// creates the account and the page hands account and password back.
#pragma once

#include <string>

#include "Module/WndBase/ContainerBase.h"
#include "login/code_form.h"

// Registration hand-over to the login window: wParam 2, lParam a new RegisteredAccount.
inline constexpr UINT kRegisteredMessage = 21062;
inline constexpr UINT kRegisterTimer = 1124;

// Freed by the receiver of kRegisteredMessage.
struct RegisteredAccount {
  std::wstring account;
  std::wstring password;
};

class CRegisterUI : public UControlBase {
 public:
  CRegisterUI(DuiLib::CPaintManagerUI* pm, void* owner);

  void InitControl() override;
  void OnNotify(DuiLib::TNotifyUI& msg) override;
  void HandleMessage(UINT, WPARAM, LPARAM) override {}
  void OperateServiceEvent(UINT msg, WPARAM wParam, LPARAM lParam, bool& handled) override;

  void ResetForm(bool newPicture);
  void RequestImageCode();
  bool ValidateAccountAndImageCode();
  bool ValidateRegisterForm();
  CodeForm& Form() { return form_; }

 private:
  std::string TextOf(DuiLib::CControlUI* edit) const;
  void SendRegister();
  void PictureReply(OPERATION_DATA* r);
  void SendCodeReply(OPERATION_DATA* r);
  void RegisterReply(OPERATION_DATA* r);
  HWND OwnerWindow() const { return pm_ ? pm_->GetPaintWindow() : nullptr; }

  CodeForm form_;
  DuiLib::CControlUI* account_ = nullptr;
  DuiLib::CControlUI* picture_ = nullptr;
  DuiLib::CControlUI* sentCode_ = nullptr;
  DuiLib::CControlUI* password_ = nullptr;
  DuiLib::CControlUI* pictureButton_ = nullptr;
  DuiLib::CControlUI* codeButton_ = nullptr;
  DuiLib::CControlUI* registerButton_ = nullptr;
};
