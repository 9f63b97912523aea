// Sign-in logic of the login window (page 1): checks the form, keeps the
// saved accounts, sends the sign-in requests and handles their replies.
#pragma once

#include <string>

#include "NetCore/api_models.h"
#include "login/login_params.h"
#include "login/login_view.h"
#include "login/accounts/saved_account.h"

struct OPERATION_DATA;
struct UserRecord;

class CLoginUI {
 public:
  explicit CLoginUI(LoginView& view) : view_(view) {}

  bool StartLogin(const LoginParams& params);
  void SendKeyRequest(int accountType, const std::string& region, const std::string& account,
                      const std::string& password, bool automatic);
  int SendPasswordSignIn(OPERATION_DATA* keyReply);
  void SendCodeLogin(const std::string& phone, const std::string& region, const std::string& code);
  void SendThirdTokenLogin(int kind, const LoginParams& params);
  // Asks the service to send a sign-in code to the phone (request 18).
  void SendSmsCode(const std::string& phone, const std::string& region);
  // The service configuration (request 220), sent again up to retries times on failure.
  void SendSysConfig(int retries);

  // Finished requests (message 1040). Sets *handled to 0 for types it does not know.
  void OperateServiceEvent(UINT message, OPERATION_DATA* record, LPARAM unused, int* handled);
  bool SaveLoginResult(const UserLoginsResp& reply, int kind, const std::string& account,
                       const std::string& password, const std::string& code);

  // Account form check: kind 1 phone number, 2 e-mail. Shows the hint and answers false on failure.
  bool CheckAccountForm(const std::string& account, int& kind, const std::string& password);
  static bool IsPhoneNumber(const std::string& text);
  static bool IsEmailAddress(const std::string& text);
  static bool IsValidPassword(const std::string& text);

  void SetAutomaticLogin(bool automatic) { automaticLogin_ = automatic; }
  bool AutomaticLogin() const { return automaticLogin_; }
  bool LoginRefused() const { return loginRefused_; }
  const std::string& LoginTypeReport() const { return loginTypeReport_; }

  // The process-wide permission for the session-expired box (set at start, cleared when shown).
  static void AllowSessionExpiredBox(bool allow);
  // The phone-binding reminder (request 125) asks this user to bind a phone before the main window.
  static bool NeedsPhoneBinding(const UserRecord& user);

 private:
  void LoginReply(OPERATION_DATA* record);
  void TokenReply(OPERATION_DATA* record);
  void SmsReply(OPERATION_DATA* record);
  void HandOver(OPERATION_DATA* record);
  void VersionUpdate(OPERATION_DATA* record);
  void GeneralFailure(OPERATION_DATA* record);
  void SendBindPhoneRemind();
  void Submit(OPERATION_DATA* record);
  bool AccountForm() { return view_.FormTab() == 0; }

  LoginView& view_;
  bool savedPasswordInUse_ = false;
  bool automaticLogin_ = false;
  bool loginRefused_ = false;
  bool entryUpdated_ = false;
  SavedAccount pending_;  // index 0: none
  std::string keptAccount_;
  std::string loginTypeReport_;
};
