// Endpoints of the sign-in: version check, key request, password, SMS-code and token sign-in, SMS sending
// and the phone-binding reminder.
#include "crypto.h"
#include "sign_in.h"
#include "state.h"
#include "wire.h"

namespace zu::demo {
namespace {

EndpointReply CheckVersion(ServiceState& state, const CallContext& ctx) {
  EndpointReply reply;
  Json::Value& d = reply.data = Json::Value(Json::objectValue);
  d["isNewClient"] = ctx.Param("validNewClient") == "1" ? 1 : 0;
  d["updateMust"] = state.options.updateMust;
  d["updateUrl"] = "";
  d["uuid"] = ctx.cuid;
  d["versionCode"] = state.options.latestVersion;
  d["versionDesc"] = state.options.latestVersionDesc;
  d["simulatorFullPackageUrl"] = "";
  return reply;
}

// The key the password is encrypted with: the service pair's public half. Unknown accounts get it too,
// so the reply does not tell which accounts exist.
EndpointReply LoginKey(ServiceState& state, const CallContext& ctx) {
  const std::string account = ctx.Param("userEmail").empty() ? ctx.Param("mobile") : ctx.Param("userEmail");
  if (account.empty()) return Fail(kCodeBadParameter, "账号不能为空");
  EndpointReply reply;
  reply.data = Json::Value(Json::objectValue);
  reply.data["userId"] = Json::Int64(state.keys.Generation());
  reply.data["rsaPubKey"] = state.keys.Service().publicBody;
  return reply;
}

}  // namespace

// The user data of a successful sign-in, with a new session and a new sign-in token.
EndpointReply SignedIn(ServiceState& state, const CallContext& ctx, const User& user) {
  const auto secret = state.keys.IssuedSecret(ctx.cuid);
  const Session session = state.model.OpenSession(user.userId, secret ? *secret : std::string());
  EndpointReply reply;
  Json::Value& d = reply.data = Json::Value(Json::objectValue);
  d["userId"] = Json::Int64(user.userId);
  d["externalId"] = user.externalId;
  d["session"] = session.sessionId;
  d["sessionId"] = session.sessionId;
  d["isRegister"] = "0";
  d["imageUrl"] = user.imageUrl;
  d["userName"] = user.userName;
  d["email"] = user.email;
  d["mobileRegion"] = user.mobileRegion;
  d["mobile"] = user.mobile;
  d["accessToken"] = crypto::RandomHex(16);
  d["refreshToken"] = crypto::RandomHex(16);
  d["opid"] = state.model.IssueLoginToken(user.userId);
  NoteMachine(state, ctx, user);
  return reply;
}

namespace {

EndpointReply PasswordSignIn(ServiceState& state, const CallContext& ctx) {
  const auto cipher = crypto::Base64Decode(ctx.Param("pwd"));
  const auto plain = cipher ? crypto::RsaPrivateDecrypt(state.keys.Service().privateBody, *cipher) : std::nullopt;
  const auto inner = plain ? wire::Parse(*plain) : std::nullopt;
  if (!inner || !inner->isObject() || !(*inner)["userPwd"].isString()) return Fail(kCodeBadParameter, "密码无法解密");
  const std::string password = (*inner)["userPwd"].asString();
  std::optional<User> user;
  if (!ctx.Param("userEmail").empty())
    user = state.model.FindUserByAccount(ctx.Param("userEmail"));
  else
    user = state.model.FindUserByMobile(ctx.Param("mobile"));
  if (!user || !state.model.CheckPassword(user->account, password)) return Fail(kCodeWrongPassword, "账号或密码错误");
  if (auto check = NewDeviceCheck(state, ctx, *user)) return *check;
  return SignedIn(state, ctx, *user);
}

EndpointReply CodeSignIn(ServiceState& state, const CallContext& ctx, const std::string& mobile,
                         const std::string& region, const std::string& code) {
  auto user = state.model.FindUserByMobile(mobile, region);
  if (!user || code.empty() || code != state.options.smsCode) return Fail(kCodeWrongSmsCode, "验证码错误");
  if (auto check = NewDeviceCheck(state, ctx, *user)) return *check;
  return SignedIn(state, ctx, *user);
}

// Sign-in again with the token an earlier sign-in handed out.
EndpointReply TokenSignIn(ServiceState& state, const CallContext& ctx) {
  auto user = state.model.FindUserByLoginToken(ctx.Param("opid"));
  if (!user) return Fail(kCodeTokenInvalid, "登录已失效，请重新登录");
  return SignedIn(state, ctx, *user);
}

EndpointReply Logins(ServiceState& state, const CallContext& ctx) {
  if (auto other = AccountSignIn(state, ctx)) return *other;
  if (!ctx.Param("pwd").empty()) return PasswordSignIn(state, ctx);
  if (ctx.Param("checkLoginType") == "2")
    return CodeSignIn(state, ctx, ctx.Param("userName"), "", ctx.Param("registerLoginSmsCode"));
  if (ctx.Param("loginType") == "mobile")
    return CodeSignIn(state, ctx, ctx.Param("mobile"), ctx.Param("mobileRegion"), ctx.Param("validCode"));
  if (!ctx.Param("thirdType").empty()) return TokenSignIn(state, ctx);
  return Fail(kCodeBadParameter, "不支持的登录方式");
}

// A picture code, when the form sends one, must be the one the pictures show.
EndpointReply SmsSend(ServiceState&, const CallContext& ctx) {
  const std::string imageCode = ctx.Param("validCode");
  if (!imageCode.empty() && imageCode != AccountData::kImageCode) return Fail(kCodeWrongImageCode, "图形验证码错误");
  EndpointReply reply;
  reply.data = Json::Value(Json::objectValue);
  return reply;
}

EndpointReply BindPhoneRemind(ServiceState& state, const CallContext& ctx) {
  auto user = state.model.FindUser(ctx.session->userId);
  EndpointReply reply;
  Json::Value& d = reply.data = Json::Value(Json::objectValue);
  d["remindFlag"] = state.accounts.NeedsPhoneBinding(ctx.session->userId);
  d["doneFlag"] = user && !user->mobile.empty();
  d["isNewUser"] = false;
  return reply;
}

}  // namespace

const std::map<std::string, Endpoint>& LoginEndpoints() {
  // Never destroyed, as Endpoints(): a request still served while the process ends finds it.
  static const auto& table = *new const std::map<std::string, Endpoint>{
      {kPathCheckVersion, {CheckVersion, false, true}},
      {kPathLoginKey, {LoginKey, false, true}},
      {kPathLogins, {Logins, false, true}},
      {kPathSmsSend, {SmsSend, false, true}},
      {kPathBindPhoneRemind, {BindPhoneRemind, true, true}},
  };
  return table;
}

}  // namespace zu::demo
