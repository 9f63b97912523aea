// What the sign-in logic needs of the login window: the form's contents and
// the feedback it shows. The skin window implements it; tests script it.
#pragma once

#include <functional>
#include <string>

#include "win/types.h"

// Input rows of the two forms that carry an error hint.
enum class LoginField { Account, Password, Phone, SmsCode };

class LoginView {
 public:
  virtual ~LoginView() = default;

  virtual HWND Hwnd() = 0;
  // "tab_login_type": 0 account and password, 1 phone and SMS code.
  virtual int FormTab() = 0;
  // UTF-8 text of a named control (edits and labels).
  virtual std::string Text(const char* control) = 0;
  virtual bool IsSelected(const char* option) = 0;
  // True when the password box still holds what a saved entry filled in.
  virtual bool PasswordUntouched() = 0;

  virtual void ShowWaiting(bool show) = 0;
  // Hint under an input row; an empty text hides every hint of the form.
  virtual void ShowFieldError(LoginField field, const std::wstring& text) = 0;
  // Transient red tip under the form's error anchor (2 seconds).
  virtual void ShowErrorTip(const std::wstring& text) = 0;
  // Modal 300 x 180 message box.
  virtual void ShowMessage(const std::wstring& text) = 0;
  // The same over the new-device check while it is open, so the user sees it above that window.
  virtual void ShowFailureBox(const std::wstring& text) { ShowMessage(text); }
  // Transient tip over the window (2 seconds).
  virtual void ShowTip(const std::wstring& text) { ShowErrorTip(text); }
  // Transient red tip under a named control (2 seconds).
  virtual void ShowTipUnder(const char* control, const std::wstring& text) {
    (void)control;
    ShowErrorTip(text);
  }
  virtual void ResetLoginButton() = 0;
  virtual void ShowImageCodeRow() = 0;
  // The SMS button's 60 s count-down after a code was sent.
  virtual void StartSmsCountdown() = 0;
  // The SMS button back to "get code", enabled.
  virtual void ResetSmsButton() = 0;
  // Shows a page of the page manager (4: the main window).
  virtual void ShowPage(int page) = 0;
  // Modal update notice; true when the user chose to update.
  virtual bool ShowUpdateNotice(const std::wstring& version, const std::wstring& description) = 0;
  // Hides the window, marks it closing and ends the message loop (exit code 0).
  virtual void EndClient() = 0;
  // The new-device check over the login window, with the service's message and the bound phone.
  virtual void OpenNewDeviceCheck(const std::wstring& message, const std::string& phone, const std::string& region) {
    (void)message, (void)phone, (void)region;
  }
  virtual bool NewDeviceCheckOpen() { return false; }
  virtual void CloseNewDeviceCheck() {}
  // The downloaded login picture code, kept in the user folder under that name, on "btn_verify_code".
  virtual void ShowLoginImage(const std::string& fileName) { (void)fileName; }
  // Window timer 21162 of the Google poll, every 1000 ms; each tick calls CLoginUI::GoogleTick.
  virtual void StartGoogleTimer() {}
  virtual void StopGoogleTimer() {}
  // Opens a web address in the system's browser.
  virtual void OpenInBrowser(const std::string& url) { (void)url; }
  // The phone binding at sign-in; done continues the hand-over once it is closed.
  virtual void OpenPhoneBinding(std::function<void()> done) { done(); }
  // What the service configuration switches on: Google sign-in, registration, the SMS-code form.
  virtual void ShowLoginOptions(bool google, bool registration, bool sms) {
    (void)google, (void)registration, (void)sms;
  }
  // Modal maintenance notice with the five notice texts of the reply.
  virtual void ShowMaintenance(const std::string (&texts)[5]) = 0;
  // "test_button" becomes usable after a failed sign-in.
  virtual void EnableTestButton() = 0;
};
