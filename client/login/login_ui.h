// Sign-in logic of the login window (page 1): checks the form, keeps the
// saved accounts, sends the sign-in requests and handles their replies.
#pragma once

#include <string>

#include "NetCore/api_models.h"
#include "Util/window_messages.h"
#include "RequestRecord/request_types.h"
#include "login/login_params.h"
#include "login/login_view.h"
#include "SavedAccounts/saved_account.h"

struct OPERATION_DATA;
namespace Json {
class Value;
}

class CLoginUI {
 public:
  explicit CLoginUI(LoginView& view) : view_(view) {}

  bool StartLogin(const LoginParams& params);
  void SendKeyRequest(int accountType, const std::string& region, const std::string& account,
                      const std::string& password, bool automatic);
  int SendPasswordSignIn(OPERATION_DATA* keyReply);
  void SendCodeLogin(const std::string& phone, const std::string& region, const std::string& code);
  void SendThirdTokenLogin(int kind, const LoginParams& params);
  // After another service's sign-in: its code (request 3) or its returned token (request 6).
  void SendThirdCodeLogin(const std::string& code);
  void SendReturnedTokenLogin(int kind, const std::string& text);
  // Messages 21044 to 21047 of the web sign-in windows; text is what lParam carried.
  void ThirdMessageHandle(UINT message, int kind, const std::string& text);
  // The sign-in again from the form with the SMS code of the new-device check.
  void SignInWithDeviceCode(const std::string& code);
  // The login picture code (request 51), kept under the name given.
  void SendLoginImageRequest();
  // Asks the service to send a sign-in code to the phone (kReqSendSmsCode).
  void SendSmsCode(const std::string& phone, const std::string& region);
  // The service configuration (kReqSysConfig), sent again up to retries times on failure.
  void SendSysConfig(int retries);

  // Google: the state sent with every request, the authorization address, starting the poll from
  // the button, one timer tick, the poll (235) and the sign-in once the poll succeeded.
  std::string GoogleState();
  std::string GetGoogleUrl();
  void StartGoogleSignIn();
  void GoogleTick();
  void PollGoogleState();
  void SendGoogleLogin();
  bool GooglePolling() const { return googlePolling_; }

  // Finished requests (kMsgRequestResult). Sets *handled to 0 for types it does not know.
  void OperateServiceEvent(UINT message, OPERATION_DATA* record, LPARAM unused, int* handled);
  bool SaveLoginResult(const UserLoginsResp& reply, int kind, const std::string& account, const std::string& password,
                       const std::string& code);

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

 private:
  void LoginReply(OPERATION_DATA* record);
  void TokenReply(OPERATION_DATA* record);
  void SmsReply(OPERATION_DATA* record);
  void HandOver(OPERATION_DATA* record);
  void VersionUpdate(OPERATION_DATA* record);
  void GeneralFailure(OPERATION_DATA* record);
  void SendBindPhoneRemind();
  void Submit(OPERATION_DATA* record);
  void SendPicture(int type, const char* purpose, const std::string& fileName);
  void NewDevice(OPERATION_DATA* record);
  void GooglePollReply(OPERATION_DATA* record);
  void ThirdResult(int kind, const std::string& text);
  // A session the service answered (token login or a web page): the user record, the saved account,
  // the switcher, then the phone-binding reminder and the hand-over.
  void TakeSession(int kind, const std::string& account, const Json::Value& resp, bool fromPage);
  bool AccountForm() { return view_.FormTab() == 0; }

  LoginView& view_;
  bool savedPasswordInUse_ = false;
  bool automaticLogin_ = false;
  bool loginRefused_ = false;
  bool entryUpdated_ = false;
  SavedAccount pending_;  // index 0: none
  std::string keptAccount_;
  std::string secondFactor_;
  // Google poll: a reply came since the last poll, the sign-in was sent, when the poll started.
  bool pollAllowed_ = false;
  bool loginStarted_ = false;
  bool googlePolling_ = false;
  uint64_t googleStartMs_ = 0;  // the new-device SMS code of the sign-in under way
  std::string loginTypeReport_;
};
