// The forgotten-password page inside the login window: the account, a
// picture code, the e-mailed code and the new password; on success the page
// hands account and new password to the login window.
#pragma once

#include <string>

#include "Module/WndBase/ContainerBase.h"
#include "login/code_form.h"

// Hand-over to the login page: wParam and lParam are new UTF-8 strings (account, new password).
inline constexpr UINT kPasswordResetMessage = 11037;
inline constexpr UINT kForgetPasswordTimer = 21064;

class CForgetPasswordEx : public UControlBase {
 public:
  CForgetPasswordEx(DuiLib::CPaintManagerUI* pm, void* owner);

  void InitControl() override;
  void OnNotify(DuiLib::TNotifyUI& msg) override;
  void HandleMessage(UINT, WPARAM, LPARAM) override {}
  void OperateServiceEvent(UINT msg, WPARAM wParam, LPARAM lParam, bool& handled) override;

  void ResetForm(bool newPicture);
  void RequestImageCode();
  bool ValidateAccountAndImageCode();
  bool ValidateResetForm();
  CodeForm& Form() { return form_; }

 private:
  std::string TextOf(DuiLib::CControlUI* edit) const;
  void SendResetPassword();
  HWND OwnerWindow() const { return pm_ ? pm_->GetPaintWindow() : nullptr; }

  CodeForm form_;
  DuiLib::CControlUI* codeButton_ = nullptr;
  DuiLib::CControlUI* account_ = nullptr;
  DuiLib::CControlUI* picture_ = nullptr;
  DuiLib::CControlUI* sentCode_ = nullptr;
  DuiLib::CControlUI* password_ = nullptr;
  DuiLib::CControlUI* pictureButton_ = nullptr;
  std::string accountText_, pictureText_, codeText_, passwordText_;
};
