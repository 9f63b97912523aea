#include "login/login_ui.h"
#include "Util/json_read.h"
#include "Util/window_messages.h"

#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <charconv>

#include <json/json.h>

#include "NetCore/data_manager.h"
#include "NetCore/interface.h"
#include "NetCore/net_env.h"
#include "RequestRecord/operation_data.h"
#include "NetCore/service_data_manage.h"
#include "Util/main_report.h"
#include "Util/process_mutex.h"
#include "Util/report.h"
#include "Util/language.h"
#include "Util/settings.h"
#include "Util/validators.h"
#include "login/web_site.h"
#include "win/clock.h"
#include "Util/sys_info.h"
#include "Util/text_convert.h"
#include "app/shell_texts.h"
#include "app/updater_launch.h"
#include "app/version_text.h"
#include "SavedAccounts/login_util.h"
#include "Log/yx_log.h"
#include "Util/algorithm.h"
#include "Util/json_text.h"
#include "RequestRecord/request_types.h"
#include "Util/message_window.h"
#include "login/web/third_login_ui.h"

namespace {

bool g_sessionExpiredBoxAllowed = true;

constexpr uint64_t kGoogleLimitMs = 300000;
constexpr const char* kLoginImageFile = "LOGIN_IMAGE";
constexpr const char* kPhoneImagePurpose = "LoginByPhone";
constexpr std::uintptr_t kSmsTipTaskKey = 0x536d5470;  // one pending tip of a refused SMS code

// Service configuration values that switch parts of the login window on ("1") or off ("0").
constexpr const char* kGoogleLoginSwitch = "google_login_switch";
constexpr const char* kRegisterSwitch = "register_switch";
constexpr const char* kSmsLoginSwitch = "sms_login_switch";

std::wstring Lang(const char* id) { return shell::Text(id); }

std::string ComputerName() {
  char name[256] = {0};
  if (gethostname(name, sizeof(name) - 1) != 0) return std::string();
  return name;
}

int StatusOfForm(bool accountForm) { return accountForm ? 0 : 1; }

// The user id of a sign-in reply, sent as a number or as decimal text (absent: 0); anything else is a broken reply.
int64_t UserIdOf(const Json::Value& v) {
  if (v.isNull()) return 0;
  if (v.isInt64()) return v.asInt64();
  if (v.isString()) {
    const std::string text = v.asString();
    int64_t id = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), id);
    if (error == std::errc() && end == text.data() + text.size()) return id;
  }
  throw Json::LogicError("userId is neither a number nor decimal text");
}

}  // namespace

void CLoginUI::AllowSessionExpiredBox(bool allow) { g_sessionExpiredBoxAllowed = allow; }

bool CLoginUI::IsPhoneNumber(const std::string& text) {
  return text.size() >= 5 && text.size() <= 15 &&
         std::all_of(text.begin(), text.end(), [](unsigned char c) { return std::isdigit(c); });
}

bool CLoginUI::IsEmailAddress(const std::string& text) {
  const size_t at = text.find('@');
  if (at == std::string::npos || at == 0 || text.find('@', at + 1) != std::string::npos) return false;
  const size_t dot = text.find('.', at + 2);
  if (dot == std::string::npos || dot + 1 >= text.size()) return false;
  return std::none_of(text.begin(), text.end(), [](unsigned char c) { return std::isspace(c) || c < 0x20; });
}

bool CLoginUI::IsValidPassword(const std::string& text) {
  return text.size() >= 6 && text.size() <= 32 &&
         std::none_of(text.begin(), text.end(), [](unsigned char c) { return std::isspace(c) || c < 0x20; });
}

bool CLoginUI::CheckAccountForm(const std::string& account, int& kind, const std::string& password) {
  view_.ShowFieldError(LoginField::Account, L"");
  if (account.empty()) {
    view_.ShowFieldError(LoginField::Account, Lang("id_edit_input_email_phone_empty"));
    return false;
  }
  if (IsEmailAddress(account)) {
    kind = 2;
  } else if (IsPhoneNumber(account)) {
    kind = 1;
  } else {
    view_.ShowFieldError(LoginField::Account, Lang("id_label_input_email_phone_error"));
    return false;
  }
  if (password.empty()) {
    view_.ShowFieldError(LoginField::Password, Lang("id_edit_input_login_pwd_empty"));
    return false;
  }
  if (!IsValidPassword(password)) {
    view_.ShowFieldError(LoginField::Password, Lang("id_label_input_pwd_error"));
    return false;
  }
  return true;
}

bool CLoginUI::StartLogin(const LoginParams& p) {
  const bool accountForm = AccountForm();
  std::string account, password, region, code;
  int accountType = 0;
  if (p.kind != 0) {
    account = p.account;
  } else if (accountForm) {
    account = view_.Text("edit_account");
    password = view_.Text("edit_password");
    if (!CheckAccountForm(account, accountType, password)) return false;
    region = view_.Text("label_phone_region");
  } else {
    view_.ShowFieldError(LoginField::Phone, L"");
    account = view_.Text("edit_phone");
    if (account.empty()) {
      view_.ShowFieldError(LoginField::Phone, Lang("id_label_input_email_phone_empty"));
      return false;
    }
    if (!IsPhoneNumber(account)) {
      view_.ShowFieldError(LoginField::Phone, Lang("id_label_input_email_phone_error"));
      return false;
    }
    region = view_.Text("label_phone_region");
    code = view_.Text("edit_sms_code");
    if (code.empty()) {
      view_.ShowFieldError(LoginField::SmsCode, Lang("id_label_vertifycode_empty"));
      return false;
    }
  }

  std::vector<SavedAccount>& list = CDataManager::Instance()->GetSavedLogins(accountForm);
  auto found = std::find_if(list.begin(), list.end(), [&](const SavedAccount& e) { return e.account == account; });
  // A pointer, not the iterator: a new account may drop the last entry below, which ends the iterator's life.
  SavedAccount* known = found != list.end() ? &*found : nullptr;

  savedPasswordInUse_ = view_.PasswordUntouched() && known && known->savePassword && !known->password.empty();

  const bool autoOption = view_.IsSelected(accountForm ? "opt_auto_login" : "opt_auto_login_phone");
  const bool saveOption = view_.IsSelected(accountForm ? "opt_save_pwd" : "opt_auto_login_phone");
  auto fill = [&](SavedAccount& e) {
    e.index = 1;
    e.autoLogin = autoOption;
    e.savePassword = saveOption;
    e.loginKind = p.kind;
    e.accessToken = p.accessToken;
    e.openId = p.openId;
    e.refreshToken = p.refreshToken;
    e.sessionId = p.sessionId;
    if (p.kind == 1 || p.kind == 2) e.password = p.openId;
  };
  entryUpdated_ = known != nullptr;
  pending_.Clear();
  if (known) {
    fill(*known);
  } else {
    fill(pending_);
    pending_.account = account;
    if (p.kind != 0) pending_.password = p.openId;
    if (!p.extra.empty()) pending_.memoText = p.extra;
    if (list.size() > 10) list.pop_back();
  }
  int next = 2;
  for (auto& e : list)
    if (&e != known) e.index = next++;
  std::stable_sort(list.begin(), list.end(),
                   [](const SavedAccount& a, const SavedAccount& b) { return a.index < b.index; });

  if (p.kind == 0) {
    view_.ShowWaiting(true);
    if (accountForm)
      SendKeyRequest(accountType, region, account, password, p.automatic);
    else
      SendCodeLogin(account, region, code);
    return true;
  }
  if (p.automatic) {
    view_.ShowWaiting(true);
    SendThirdTokenLogin(p.kind, p);
  }
  // Without automatic the account is only stored, so a call after a successful sign-in never signs in again.
  return true;
}

void CLoginUI::Submit(OPERATION_DATA* record) {
  record->hwnd = view_.Hwnd();
  record->encrypt = true;
  record->post = true;
  CServiceDataManage::Instance()->AsyncReq(record);
}

void CLoginUI::SendKeyRequest(int accountType, const std::string& region, const std::string& account,
                              const std::string& password, bool automatic) {
  const bool email = accountType == 2;
  auto* r = new OPERATION_DATA(view_.Hwnd());
  r->requestType = kReqLoginKey;
  const std::string loginType = email ? "email_pwd" : "mobile_pwd";
  r->AddParam("loginType", loginType);
  r->AddParam("mobileRegion", region);
  r->AddParam("mobile", email ? "" : account);
  r->AddParam("userEmail", email ? account : "");
  r->ctxText[0] = password;
  r->ctxText[1] = loginType;
  r->ctxText[2] = region;
  r->ctxText[3] = email ? "" : account;
  r->ctxText[4] = email ? account : "";
  r->ctx[0] = automatic ? 1 : 0;
  r->result = LoginRespParam::AutoCodeInfo{};
  Submit(r);
}

int CLoginUI::SendPasswordSignIn(OPERATION_DATA* key) {
  if (!key || !key->result.IsType<LoginRespParam::AutoCodeInfo>()) return 1;
  const auto& info = key->result.AnyCast<LoginRespParam::AutoCodeInfo>();
  if (info.rsaPubKey.empty()) return 1;
  CDataManager::Instance()->UpdateUser([&info](UserRecord& user) {
    user.keyNumber = static_cast<int32_t>(info.userId);
    user.rsaPubKey = info.rsaPubKey;
  });
  view_.ShowWaiting(true);
  const bool accountForm = AccountForm();
  std::string password = key->ctxText[0];
  std::string password2;
  const auto& list = CDataManager::Instance()->GetSavedLogins(accountForm);
  if (savedPasswordInUse_ && !list.empty()) {
    password = list.front().password;
    password2 = list.front().password2;
  }

  auto* r = new OPERATION_DATA(view_.Hwnd());
  r->requestType = kReqLogin;
  r->timeoutSeconds = 15;
  r->result = LoginRespParam::UserLoginsResp{};
  if (!accountForm) {
    const std::string phone = view_.Text("edit_phone");
    r->AddParam("userName", phone);
    r->AddParam("registerLoginSmsCode", view_.Text("edit_sms_code"));
    const std::string imageCode = view_.Text("edit_sms_img_code");
    if (!imageCode.empty()) r->AddParam("validCode", imageCode);
    r->AddParam("checkLoginType", "2");
    r->AddParam("autoRegister", "1");
    // Repeated after the new-device check: the code sent to the bound phone goes with it.
    if (!secondFactor_.empty()) r->AddParam("riskSmsCode", secondFactor_);
    r->ctxText[0] = phone;
    r->ctxText[1] = password;
  } else {
    std::string encrypted;
    if (!LoginUtil::GetNewEncryptPassword(encrypted, password, info.rsaPubKey)) {
      delete r;
      return 1;
    }
    r->AddParam("loginType", key->ctxText[1]);
    r->AddParam("rsaPubKeyMd5", util::algorithm::Instance()->Md5Hex(info.rsaPubKey));
    r->AddParam("osVersion", util::CSysInfo::Instance()->GetSystemName());
    r->AddParam("pcName", ComputerName());
    r->AddParam("mobileRegion", key->ctxText[2]);
    r->AddParam("mobile", key->ctxText[3]);
    r->AddParam("userEmail", key->ctxText[4]);
    r->AddParam("pwd", encrypted);
    if (!secondFactor_.empty()) r->AddParam("riskSmsCode", secondFactor_);
    r->ctxText[0] = view_.Text("edit_account");
    r->ctxText[1] = password;
    r->ctxText[2] = password2;
  }
  Submit(r);
  return 0;
}

void CLoginUI::SendCodeLogin(const std::string& phone, const std::string& region, const std::string& code) {
  auto* r = new OPERATION_DATA(view_.Hwnd());
  r->requestType = kReqLogin;
  r->AddParam("loginType", "mobile");
  r->AddParam("mobile", phone);
  r->AddParam("mobileRegion", region);
  r->AddParam("validCode", code);
  // Repeated after the new-device check: the code sent to the bound phone goes with it.
  if (!secondFactor_.empty()) r->AddParam("riskSmsCode", secondFactor_);
  r->ctxText[0] = phone;
  r->ctxText[2] = code;
  r->result = LoginRespParam::UserLoginsResp{};
  Submit(r);
}

void CLoginUI::SendThirdTokenLogin(int kind, const LoginParams& p) {
  auto* r = new OPERATION_DATA(view_.Hwnd());
  r->requestType = kReqThirdTokenLogin;
  const std::string machine = util::CSysInfo::Instance()->GetMachineId();
  r->AddParam("userName", p.account);
  r->AddParam("isAuto", p.automatic ? "1" : "0");
  r->AddParam("opid", p.openId);
  r->AddParam("thirdType", std::to_string(kind));
  r->AddParam("machineName", ComputerName());
  r->AddParam("uuid", machine);
  r->AddParam("padUnique", machine);
  r->ctx[0] = kind;
  r->ctxText[0] = p.account;
  r->ctxText[2] = p.account;
  Submit(r);
}

void CLoginUI::SendSysConfig(int retries) {
  auto* r = new OPERATION_DATA(view_.Hwnd());
  r->requestType = kReqSysConfig;
  r->ctx[1] = retries;
  Submit(r);
}

void CLoginUI::SendThirdCodeLogin(const std::string& code) {
  view_.ShowWaiting(true);
  auto* r = new OPERATION_DATA(view_.Hwnd());
  r->requestType = 3;
  r->AddParam("thirdType", "4");
  r->AddParam("pavoCode", code);
  r->AddParam("uuid", util::CSysInfo::Instance()->GetMachineId());
  r->AddParam("machineName", ComputerName());
  r->ctx[0] = 4;
  r->result = LoginRespParam::UserLoginsResp{};
  Submit(r);
}

void CLoginUI::SendReturnedTokenLogin(int kind, const std::string& text) {
  view_.ShowWaiting(true);
  auto* r = new OPERATION_DATA(view_.Hwnd());
  r->requestType = 6;
  r->AddParam("thirdType", std::to_string(kind));
  // The token the page returned; without it the request could sign no one in.
  r->AddParam("opid", text);
  r->ctx[0] = kind;
  Submit(r);
}

namespace {
const char* RetryText(int kind) { return kind == 2 ? "QQ授权登录失败，请重试！" : "百度授权登录失败，请重试！"; }
const char* AgainText(int kind) {
  return kind == 2 ? "QQ授权登录失败，请重新登录！" : "百度授权登录失败，请重新登录！";
}
}  // namespace

void CLoginUI::ThirdMessageHandle(UINT message, int kind, const std::string& text) {
  switch (message) {
    case 21045: ThirdResult(kind, text); return;
    case 21046:
      if (!text.empty()) view_.ShowMessage(Utf8ToWide(text));
      return;
    case 21047: view_.ShowMessage(Utf8ToWide(RetryText(kind))); return;
    case 21044:
      if (!text.empty()) SendReturnedTokenLogin(kind, text);
      return;
    default: return;
  }
}

void CLoginUI::ThirdResult(int kind, const std::string& text) {
  Json::Value root;
  const bool json =
      !text.empty() && text.front() == '{' && text.back() == '}' && util::ParseJson(text, root) && root.isObject();
  if (!json) {
    if (kind == 4)
      SendThirdCodeLogin(text);
    else
      view_.ShowMessage(L"QQ授权登录失败，请重新登录！");
    return;
  }
  try {
    const Json::Value& c = root["code"];
    const std::string code = c.isInt64() ? std::to_string(c.asInt64()) : (c.isString() ? c.asString() : std::string());
    const std::string msg = root["msg"].isString() ? root["msg"].asString() : std::string();
    YXLOG(1, "点击登录：code=%s ,msg=%s ,time=%lld", code.c_str(), msg.c_str(),
          static_cast<long long>(root["times"].isIntegral() ? util::json::Int64(root, "times") : 0));
    if (code != "0") {
      std::string shown = msg.empty() ? AgainText(kind) : msg;
      if (!msg.empty() && shown.find('!') == std::string::npos && shown.find("！") == std::string::npos) shown += "！";
      view_.ShowMessage(Utf8ToWide(shown));
      return;
    }
    const Json::Value& resp = root["response"];
    if (!resp.isObject()) {
      view_.ShowMessage(Utf8ToWide(AgainText(kind)));
      return;
    }
    TakeSession(kind, std::string(), resp, true);
  } catch (const Json::Exception& ex) {
    YXLOG(3, "json parase exception!, exception=%s", ex.what());
    view_.ShowMessage(Utf8ToWide(AgainText(kind)));
  }
}

void CLoginUI::SignInWithDeviceCode(const std::string& code) {
  secondFactor_ = code;
  if (!StartLogin(LoginParams{})) secondFactor_.clear();
}

void CLoginUI::SendPicture(int type, const char* purpose, const std::string& fileName) {
  auto* r = new OPERATION_DATA(view_.Hwnd());
  r->requestType = type;
  r->post = false;
  r->encrypt = false;
  r->noParse = true;
  if (purpose) r->AddParam("type", purpose);
  r->AddParam("uuid", util::CSysInfo::Instance()->GetMachineId());
  r->ctxText[0] = fileName;
  CServiceDataManage::Instance()->AsyncReq(r);
}

void CLoginUI::SendLoginImageRequest() { SendPicture(kReqLoginImage, nullptr, kLoginImageFile); }

std::string CLoginUI::GoogleState() {
  Json::Value state(Json::objectValue);
  state["clientType"] = "win";
  state["lang"] = GetCurrentLanguageCode();
  state["token"] = util::CSysInfo::Instance()->GetMachineId();
  Json::StreamWriterBuilder styled;
  styled["indentation"] = "   ";
  return util::algorithm::Instance()->Base64Encode(Json::writeString(styled, state));
}

std::string CLoginUI::GetGoogleUrl() {
  try {
    std::string redirect;
    util::Interface::Instance()->GetFullUrl(redirect, kReqGoogleCode, false);
    // Base64 holds "+", "/" and "=": both values are encoded so they come back unchanged.
    return login::GoogleAuthEndpoint() +
           "/o/oauth2/v2/auth?response_type=code&scope=email%20profile&redirect_uri=" + UrlEncode(redirect) +
           "&client_id=" + UrlEncode(login::GoogleClientId()) + "&state=" + UrlEncode(GoogleState()) +
           "&prompt=select_account";
  } catch (const std::exception& ex) {
    YXLOG(3, "google login failed: %s", ex.what());
    return std::string();
  }
}

void CLoginUI::StartGoogleSignIn() {
  const std::string url = GetGoogleUrl();
  if (url.empty()) return;
  pollAllowed_ = true;
  loginStarted_ = false;
  googlePolling_ = true;
  view_.OpenInBrowser(url);
  googleStartMs_ = GetTickCount64();
  view_.StartGoogleTimer();
}

void CLoginUI::GoogleTick() {
  if (!googlePolling_) return;
  if (GetTickCount64() - googleStartMs_ > kGoogleLimitMs - 1) {
    googlePolling_ = false;
    view_.StopGoogleTimer();
    view_.ShowMessage(Lang("id_msg_login_timeout"));
    return;
  }
  loginStarted_ = false;
  if (!pollAllowed_) return;  // at most one poll outstanding
  pollAllowed_ = false;
  PollGoogleState();
}

void CLoginUI::PollGoogleState() {
  auto* r = new OPERATION_DATA(view_.Hwnd());
  r->requestType = kReqGoogleStatus;
  r->AddParam("state", GoogleState());
  r->AddParam("clientId", login::GoogleClientId());
  Submit(r);
}

void CLoginUI::SendGoogleLogin() {
  view_.ShowWaiting(true);
  auto* r = new OPERATION_DATA(view_.Hwnd());
  r->requestType = 3;
  r->AddParam("state", GoogleState());
  r->AddParam("pcName", GetHostNameText());
  r->AddParam("clientId", login::GoogleClientId());
  r->AddParam("loginType", "google");
  r->result = LoginRespParam::UserLoginsResp{};
  Submit(r);
}

void CLoginUI::GooglePollReply(OPERATION_DATA* r) {
  pollAllowed_ = true;
  if (r->resultCode != 0 || !googlePolling_) return;
  googlePolling_ = false;
  view_.StopGoogleTimer();
  if (loginStarted_) return;
  loginStarted_ = true;
  SendGoogleLogin();
}

void CLoginUI::SendSmsCode(const std::string& phone, const std::string& region) {
  auto* r = new OPERATION_DATA(view_.Hwnd());
  r->requestType = kReqSendSmsCode;
  r->AddParam("mobile", phone);
  r->AddParam("mobileRegion", region);
  r->AddParam("smsType", "PHONE_SMS_REGISTER_LOGIN");
  r->ctxText[0] = "PHONE_SMS_REGISTER_LOGIN";
  Submit(r);
}

void CLoginUI::SendBindPhoneRemind() {
  auto* r = new OPERATION_DATA(view_.Hwnd());
  r->requestType = kReqBindPhoneRemind;
  Submit(r);
}

void CLoginUI::OperateServiceEvent(UINT message, OPERATION_DATA* r, LPARAM, int* handled) {
  if (handled) *handled = 1;
  if (message != kMsgRequestResult || !r) return;
  const int rc = r->resultCode;
  if (rc == 120006 && r->requestType != kReqAdList) {
    view_.ShowWaiting(false);
    if (g_sessionExpiredBoxAllowed) {
      g_sessionExpiredBoxAllowed = false;
      view_.ShowMessage(Lang("id_msg_login_session_expired"));
    }
    return;
  }
  if ((rc == -8888 || rc == 1100006) && r->requestType != kReqAdList) {
    view_.ShowWaiting(false);
    ReportMetricEvent("Toc_Login", "login", rc, net::MaskSecrets(r->response).c_str(), "");
    const bool complete = std::none_of(std::begin(r->resultText), std::end(r->resultText),
                                       [](const std::string& t) { return t.empty(); });
    if (complete)
      view_.ShowMaintenance(r->resultText);
    else
      view_.ShowMessage(Lang("id_msg_login_system_maintain"));
    return;
  }
  switch (r->requestType) {
    case kReqLogin:
    case kReqSessionUserInfo:
      view_.ShowFieldError(LoginField::Account, L"");
      view_.ShowWaiting(false);
      LoginReply(r);
      return;
    case kReqLoginKey:
      view_.ShowWaiting(false);
      if (rc != 0) {
        automaticLogin_ = false;
        view_.ResetLoginButton();
        ReportMetricEvent("Toc_Login", "getKey", rc, net::MaskSecrets(r->response).c_str(), "");
        view_.ShowMessage(Lang("id_msg_login_failed_2") + Utf8ToWide(r->message));
        return;
      }
      if (SendPasswordSignIn(r) != 0) {
        automaticLogin_ = false;
        view_.ResetLoginButton();
        view_.ShowMessage(Lang("id_msg_login_failed_2") + Lang("id_msg_login_req_failed"));
      }
      return;
    case kReqThirdTokenLogin: TokenReply(r); return;
    case kReqSendSmsCode: SmsReply(r); return;
    case kReqBindPhoneRemind: HandOver(r); return;
    case kReqGoogleStatus: GooglePollReply(r); return;
    case kReqLoginImage:
      if (rc == 0) view_.ShowLoginImage(r->ctxText[0]);
      return;
    case kReqImageCode:
      if (r->ctxText[0] != kPhoneImagePurpose) break;
      if (rc == 0) view_.ShowLoginImage(r->ctxText[0]);
      return;
    case kReqSysConfig:
      if (rc == 0) {
        auto* config = CfgDtMgr::Instance();
        view_.ShowLoginOptions(config->GetInt(kGoogleLoginSwitch, 1) != 0, config->GetInt(kRegisterSwitch, 1) != 0,
                               config->GetInt(kSmsLoginSwitch, 1) != 0);
      } else if (r->ctx[1] >= 1) {
        SendSysConfig(static_cast<int>(r->ctx[1] - 1));
      }
      return;
    default: break;
  }
  if (handled) *handled = 0;
}

void CLoginUI::LoginReply(OPERATION_DATA* r) {
  const int rc = r->resultCode;
  if (rc != 0) {
    automaticLogin_ = false;
    view_.ResetLoginButton();
  }
  switch (rc) {
    case 0: {
      view_.CloseNewDeviceCheck();
      secondFactor_.clear();
      UserLoginsResp reply;
      if (r->result.IsType<LoginRespParam::UserLoginsResp>())
        reply = r->result.AnyCast<LoginRespParam::UserLoginsResp>();
      SaveLoginResult(reply, static_cast<int>(r->ctx[0]), r->ctxText[0], r->ctxText[1], r->ctxText[2]);
      view_.ShowPage(4);
      return;
    }
    case 1102073: NewDevice(r); return;
    case 1:
    case 2:
    case 5:
    case 1102005:
    case 1102006:
    case 1102007:
      view_.ShowImageCodeRow();
      SendLoginImageRequest();
      view_.ShowMessage(Utf8ToWide(r->message));
      return;
    case 1142002:
    case 1142003:
    case 1142004:
    case 1142005: VersionUpdate(r); return;
    case 402: return;
    case 1102020:
      loginRefused_ = true;
      GeneralFailure(r);
      return;
    default: GeneralFailure(r); return;
  }
}

void CLoginUI::NewDevice(OPERATION_DATA* r) {
  secondFactor_.clear();
  if (view_.NewDeviceCheckOpen()) return;
  Json::Value root;
  std::string phone, region;
  if (util::ParseJson(r->response, root) && root.isObject()) {
    if (root["mobile"].isString()) phone = root["mobile"].asString();
    if (root["mobileRegion"].isString()) region = root["mobileRegion"].asString();
  }
  view_.OpenNewDeviceCheck(Utf8ToWide(r->message), phone, region);
}

void CLoginUI::GeneralFailure(OPERATION_DATA* r) {
  ReportMetricEvent("Toc_Login", "verison", r->resultCode, net::MaskSecrets(r->response).c_str(), "");
  view_.EnableTestButton();
  if (r->message.empty()) {
    view_.ShowFailureBox(Lang("id_msg_login_failed"));
    return;
  }
  std::string text = r->message;
  // A message that already ends its sentence with either exclamation mark gets none added.
  if (text.find('!') == std::string::npos && text.find("！") == std::string::npos) text += "！";
  view_.ShowErrorTip(Utf8ToWide(text));
}

bool CLoginUI::SaveLoginResult(const UserLoginsResp& reply, int kind, const std::string& account,
                               const std::string& password, const std::string& code) {
  CDataManager* dm = CDataManager::Instance();
  const bool accountForm = AccountForm();
  dm->UpdateUser([&](UserRecord& user) {
    user.session = reply.session;
    user.userId = reply.userId;
    user.externalId = reply.externalId;
    user.imageUrl = reply.imageUrl;
    user.userName = reply.userName;
    user.email = reply.email;
    user.mobileRegion = reply.mobileRegion;
    user.mobile = reply.mobile;
    user.accessToken = reply.accessToken;
    user.account = account;
    user.loginKind = kind;
  });
  keptAccount_ = account;

  std::vector<SavedAccount>& list = dm->GetSavedLogins(accountForm);
  if (!entryUpdated_ && pending_.index > 0 && !account.empty()) {
    pending_.account = account;
    list.insert(list.begin(), pending_);
  }
  auto entry = std::find_if(list.begin(), list.end(), [&](const SavedAccount& e) { return e.account == account; });
  if (entry != list.end() && kind == 0) {
    // The password is kept only when the user asked for it.
    entry->password = entry->savePassword ? password : std::string();
    if (!accountForm) entry->mobilePhone = account;
  }
  pending_.Clear();
  entryUpdated_ = false;

  dm->TrimSavedLogins();
  LoginUtil::WriteLoginType(accountForm);

  SwitchAccountEntry sw;
  sw.sessionId = reply.session;
  sw.externalUserId = reply.externalId;
  sw.nickName = reply.userName;
  sw.userId = reply.userId;
  sw.imageUrl = reply.imageUrl;
  sw.loginType = StatusOfForm(accountForm);
  sw.thirdType = kind;
  sw.strUserAccount = account;
  // The switcher signs in again with what this sign-in used: the password, or the SMS code.
  sw.pwd = accountForm ? password : code;
  dm->UpdateSwitchAccount(sw);
  dm->SaveSwitchAccount();
  return true;
}

void CLoginUI::TakeSession(int kind, const std::string& accountText, const Json::Value& resp, bool fromPage) {
  UserLoginsResp reply;
  reply.userId = UserIdOf(resp["userId"]);
  reply.session = util::json::String(resp, "sessionId");
  reply.userName = util::json::String(resp, "userName");
  reply.email = util::json::String(resp, "email");
  reply.mobile = util::json::String(resp, "mobile");
  reply.mobileRegion = util::json::String(resp, "mobileRegion");
  reply.imageUrl = util::json::String(resp, "imageUrl");
  const std::string account = accountText.empty() ? std::to_string(reply.userId) : accountText;
  reply.accessToken = util::json::String(resp, "accessToken");
  CDataManager* dm = CDataManager::Instance();
  UserRecord user = dm->GetUserRecord();
  user.userId = reply.userId;
  user.session = reply.session;
  user.accessToken = reply.accessToken;
  user.refreshToken = util::json::String(resp, "refreshToken");
  user.openId = util::json::String(resp, "opid");
  if (kind == kThirdKindQQ && resp.isMember("unionid")) user.unionId = util::json::String(resp, "unionid");
  if (fromPage)
    user.loginKind = kind;
  else
    LoginUtil::ReadSavedLoginType(user);  // reads the saved accounts: kept outside the record's lock
  dm->UpdateUser([&user](UserRecord& kept) {
    kept.userId = user.userId;
    kept.session = user.session;
    kept.accessToken = user.accessToken;
    kept.refreshToken = user.refreshToken;
    kept.openId = user.openId;
    kept.unionId = user.unionId;
    kept.loginKind = user.loginKind;
  });
  LoginParams again;
  again.kind = kind;
  again.account = account;
  again.openId = util::json::String(resp, "opid");
  again.sessionId = reply.session;
  again.accessToken = user.accessToken;
  again.refreshToken = user.refreshToken;
  // Only stores the account: the sign-in is done, so nothing is sent again.
  StartLogin(again);
  SaveLoginResult(reply, kind, account, std::string(), std::string());
  // Another service's account: the switcher knows it by its open id (flag 2), without a password.
  dm->UpdateSwitchAccount(reply.session, std::string(), again.openId, reply.userId, 2, kind);
  dm->SaveSwitchAccount();
  SendBindPhoneRemind();
}

void CLoginUI::TokenReply(OPERATION_DATA* r) {
  const std::string account = r->ctxText[2];
  bool success = false;
  if (r->resultCode != 0) {
    view_.ShowWaiting(false);
    ReportMetricEvent("Toc_Login", "login", r->resultCode, net::MaskSecrets(r->response).c_str(), "");
    view_.ResetLoginButton();
    view_.ShowMessage(Utf8ToWide(r->message));
    auto& list = CDataManager::Instance()->GetSavedLogins(AccountForm());
    for (auto& e : list)
      if (e.account == account) {
        e.password.clear();
        e.accessToken.clear();
      }
    CDataManager::Instance()->TrimSavedLogins();
  } else
    try {
      Json::Value root;
      const std::string& raw = r->response;
      if (!util::ParseJson(raw, root) || !root.isObject()) {
        YXLOG(3, "Third login success, parse server return json failed!");
      } else {
        const std::string code =
            root["code"].isString() ? root["code"].asString() : std::to_string(util::json::Int(root, "code"));
        YXLOG(1, "自动登录：code=%s ,msg=%s ,time=%lld response=%s", code.c_str(),
              util::json::String(root, "msg").c_str(), static_cast<long long>(util::json::Int64(root, "ts")),
              net::MaskSecrets(raw).c_str());
        // Plain replies carry the data under "data", decrypted ones under "response".
        const Json::Value& resp = root["response"].isObject() ? root["response"] : root["data"];
        if (code != "0") {
          view_.ShowMessage(Utf8ToWide(util::json::String(root, "msg")));
          YXLOG(2, "Third login failed:%s", util::json::String(root, "msg").c_str());
        } else if (!resp.isObject()) {
          YXLOG(3, "Third login failed, jResponse is null!");
        } else {
          TakeSession(static_cast<int>(r->ctx[0]), account, resp, false);
          success = true;
          YXLOG(1, "Third login success!");
        }
      }
      if (!success) view_.ShowWaiting(false);
    } catch (const Json::Exception& ex) {
      // A member of the wrong type: the sign-in failed, the window stays.
      YXLOG(3, "Third login exception, err=%s", ex.what());
      view_.ShowMessage(Lang("id_msg_login_failed"));
      ReportMetricEvent("Toc_Login", "login", r->resultCode,
                        (net::MaskSecrets(r->response) + "\n\n" + ex.what()).c_str(), "");
      view_.ShowWaiting(false);
    }
  if (!success) {
    automaticLogin_ = false;
    LoginUtil::DisableSavedAutoLogin(account, std::string());
  }
}

void CLoginUI::SmsReply(OPERATION_DATA* r) {
  if (r->ctxText[0] != "PHONE_SMS_REGISTER_LOGIN") return;
  if (r->resultCode == 0) {
    view_.StartSmsCountdown();
    return;
  }
  view_.ResetSmsButton();
  const std::wstring message = Utf8ToWide(r->message);
  if (r->resultCode == 1102057) {
    // A picture code is asked for first; the tip comes once the new picture is on its way.
    view_.ShowImageCodeRow();
    SendPicture(kReqImageCode, kPhoneImagePurpose, kPhoneImagePurpose);
    LoginView* view = &view_;
    CMessageWindow::Instance()->PostDelayedTask(view_.Hwnd(), 200, kSmsTipTaskKey,
                                                [view, message] { view->ShowTip(message); });
    return;
  }
  view_.ShowTipUnder("edit_phone", message);
}

void CLoginUI::HandOver(OPERATION_DATA* r) {
  view_.ShowWaiting(false);
  if (automaticLogin_) loginTypeReport_ += AccountForm() ? "psw,auto" : "code,auto";
  if (r->resultCode == 0 && CDataManager::Instance()->CopyUserRecord().bindPhoneShow) {
    view_.OpenPhoneBinding([this] {
      util::Report::Instance()->ReportStatInfo("logintype_report", loginTypeReport_);
      view_.ShowPage(4);
    });
    return;
  }
  util::Report::Instance()->ReportStatInfo("logintype_report", loginTypeReport_);
  view_.ShowPage(4);
}

void CLoginUI::VersionUpdate(OPERATION_DATA* r) {
  Json::Value root;
  const std::string& raw = r->response.empty() ? r->message : r->response;
  if (!util::ParseJson(raw, root) || !root.isObject()) {
    YXLOG(3, "version reply is not JSON, code %d", r->resultCode);
    ReportMetricEvent("Toc_Login", "version", r->resultCode, net::MaskSecrets(raw).c_str(), "");
    return;
  }
  const Json::Value& resp = root["response"].isObject() ? root["response"] : root["data"];
  if (!resp.isObject()) return;
  auto text = [&resp](const char* key) { return resp[key].isString() ? resp[key].asString() : std::string(); };
  const int must = resp["updateMust"].isInt() ? resp["updateMust"].asInt() : 0;
  const std::string url = text("updateUrl");
  const std::string version = text("versionCode");
  if (must != 1 || url.empty() || version.empty()) return;
  if (!shell::IsNewerVersion(version, util::Interface::Instance()->GetVersion())) return;
  if (!view_.ShowUpdateNotice(L"v" + Utf8ToWide(version), Utf8ToWide(text("versionDesc")))) {
    view_.EndClient();
    return;
  }
  // The address becomes one word of the updater's command line: only a plain web address qualifies.
  const bool plainUrl =
      (url.rfind("https://", 0) == 0 || url.rfind("http://", 0) == 0) &&
      std::none_of(url.begin(), url.end(), [](unsigned char c) { return std::isspace(c) || c == '"' || c < 0x20; });
  shell::PrepareUpdater();
  if (plainUrl && shell::StartUpdater(view_.Hwnd(), Utf8ToWide(url) + L" ZuCorvanePro")) {
    view_.EndClient();
    return;
  }
  // No updater started: the client runs on and holds its mutex again.
  CreateClientMutex();
}
