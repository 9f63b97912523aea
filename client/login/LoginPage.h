// The login window (page 1): the account and SMS-code forms over the skin
// "LoginUI/LoginUI.xml", driving the sign-in logic of CLoginUI.
#pragma once

#include "Module/WndBase/PageBaseUI.h"
#include "login/login_ui.h"
#include "login/login_view.h"

class CLoginPage : public CPageBaseUI, public LoginView {
 public:
  CLoginPage();

  void InitPage(int kind, void* data) override;
  void Notify(DuiLib::TNotifyUI& msg) override;
  LRESULT HandleMessage(UINT msg, WPARAM wParam, LPARAM lParam) override;
  void OperateServiceEvent(UINT msg, WPARAM wParam, LPARAM lParam, bool& handled) override;

  CLoginUI& Login() { return login_; }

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
  void ResetLoginButton() override;
  void ShowImageCodeRow() override;
  void StartSmsCountdown() override;
  void ResetSmsButton() override;
  void ShowPage(int page) override;
  bool ShowUpdateNotice(const std::wstring& version, const std::wstring& description) override;
  void EndClient() override;
  void ShowMaintenance(const std::string (&texts)[5]) override;
  void EnableTestButton() override;
  void ApplyServiceConfig() override;
  bool ShowBindPhone() override { return false; }

  static constexpr UINT kSmsTimer = 1124;

 private:
  void SelectForm(int tab);
  void FillFromSavedAccount();
  // The saved-account drop-down under the account box, and filling the form from one entry.
  void ShowSavedAccounts();
  void FillAccount(const SavedAccount& entry);
  void SetText(const wchar_t* control, const std::wstring& text);
  void ShowControl(const wchar_t* control, bool show);

  CLoginUI login_{*this};
  bool passwordUntouched_ = false;
  bool fillingForm_ = false;
  int smsSeconds_ = 0;
};

// Registers the login window as page 1 of the page manager.
void RegisterLoginPage();
