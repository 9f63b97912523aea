// The login window (page 1): the account and SMS-code forms over the skin
// "LoginUI/LoginUI.xml", driving the sign-in logic of CLoginUI.
#pragma once

#include "Module/WndBase/PageBaseUI.h"
#include "login/login_ui.h"
#include "login/login_view.h"

class CNewDeviceVerifyUI;
class CRegisterUI;
class CForgetPasswordEx;

class CLoginPage : public CPageBaseUI, public LoginView {
 public:
  CLoginPage();

  void InitPage(int kind, void* data) override;
  void Notify(DuiLib::TNotifyUI& msg) override;
  LRESULT HandleMessage(UINT msg, WPARAM wParam, LPARAM lParam) override;
  void OperateServiceEvent(UINT msg, WPARAM wParam, LPARAM lParam, bool& handled) override;

  CLoginUI& Login() { return login_; }
  CRegisterUI* RegisterPage() const { return register_; }
  CForgetPasswordEx* ForgetPasswordPage() const { return forget_; }

  // LoginView
  HWND Hwnd() override { return m_hWnd; }
  int FormTab() override;
  std::string Text(const char* control) override;
  bool IsSelected(const char* option) override;
  bool PasswordUntouched() override { return passwordUntouched_; }
  void ShowWaiting(bool show) override;
  void ShowFieldError(LoginField field, const std::wstring& text) override;
  void ShowErrorTip(const std::wstring& text) override;
  void ShowMessage(const std::wstring& text) override;
  void ShowFailureBox(const std::wstring& text) override;
  void ShowTip(const std::wstring& text) override;
  void ShowTipUnder(const char* control, const std::wstring& text) override;
  void ResetLoginButton() override;
  void ShowImageCodeRow() override;
  void StartSmsCountdown() override;
  void ResetSmsButton() override;
  void ShowPage(int page) override;
  bool ShowUpdateNotice(const std::wstring& version, const std::wstring& description) override;
  void EndClient() override;
  void ShowLoginOptions(bool google, bool registration, bool sms) override;
  void OpenNewDeviceCheck(const std::wstring& message, const std::string& phone, const std::string& region) override;
  bool NewDeviceCheckOpen() override { return newDevice_ != nullptr; }
  void CloseNewDeviceCheck() override;
  void ShowLoginImage(const std::string& fileName) override;
  void StartGoogleTimer() override;
  void StopGoogleTimer() override;
  void OpenInBrowser(const std::string& url) override;
  void OpenPhoneBinding(std::function<void()> done) override;
  CNewDeviceVerifyUI* NewDeviceCheck() const { return newDevice_; }
  void ShowMaintenance(const std::string (&texts)[5]) override;
  void EnableTestButton() override;

  static constexpr UINT kSmsTimer = 1124;
  static constexpr UINT kGoogleTimer = 21162;

 private:
  void SelectForm(int tab);
  // The language row shows the current language; the intro row its texts.
  void UpdateLanguageRow();
  // The language list under the row; a chosen language becomes the current one.
  void ChooseLanguage();
  void FillFromSavedAccount();
  // The saved-account drop-down under the account box, and filling the form from one entry.
  void ShowSavedAccounts();
  void FillAccount(const SavedAccount& entry);
  void SetText(const wchar_t* control, const std::wstring& text);
  void ShowControl(const wchar_t* control, bool show);
  // 0 the sign-in forms, 1 registration, 2 forgotten password.
  void ShowFormPage(int page);
  // The QQ (2) or Pavo (4) sign-in window; an open one comes to the front.
  void OpenWebSignIn(int kind);
  // Back on the account form with what registration or the password reset handed over.
  void FillHandedAccount(const std::wstring& account, const std::wstring& password);

  CLoginUI login_{*this};
  CRegisterUI* register_ = nullptr;  // owned by the window's control tree
  CForgetPasswordEx* forget_ = nullptr;
  CNewDeviceVerifyUI* newDevice_ = nullptr;  // deletes itself when closed
  bool passwordUntouched_ = false;
  bool fillingForm_ = false;
  int smsSeconds_ = 0;
};

// Registers the login window as page 1 of the page manager.
void RegisterLoginPage();
