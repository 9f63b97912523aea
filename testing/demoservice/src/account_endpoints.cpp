// Endpoints of the account windows: picture codes, registration, forgotten password, new-device check,
// signed-in devices, agreement messages, the Google poll and the web-account sign-in address.
#include <ctime>
#include <sstream>

#include "crypto.h"
#include "sign_in.h"
#include "wire.h"

namespace zu::demo {
namespace {

constexpr int kCodeWrongMailCode = 1102026;  // the e-mailed or texted code is wrong
constexpr int kCodeAccountExists = 1102027;
constexpr int kCodeNewDevice = 1102073;
constexpr int kCodeGoogleWaiting = 1102080;  // not authorised in the browser yet
constexpr int kCodeWebCodeInvalid = 1102081;

// 92 x 30 pixels showing the picture code.
constexpr const char* kImageCodePng =
    "iVBORw0KGgoAAAANSUhEUgAAAFwAAAAeCAIAAAAuHe5oAAAAtUlEQVR42u3YvQmAMBCGYTdxBEexcgoR93AHd3MC"
    "CzsrLQIWhlzO/BwIL3yVHIhP8SVesx8XeaWBABRQfoFyTrNLdLJdB5ec1y39FgoooFiidGMwegsbFM2XyzOggFIW"
    "ReNVtVOeJ2XrBhRQDFCETqmKIhAk6NgdyaCAousLm07JQVFagAKKGYpNp+TMfLUABZRKmzeBIIri/xBGdfwjWX+j"
    "FdYoysUKKKCURWGbDwoKoICSmBunJ0xlA9p1ggAAAABJRU5ErkJggg==";

std::string NowText() {
  const std::time_t now = std::time(nullptr);
  std::tm tm{};
  localtime_r(&now, &tm);
  char text[32];
  std::strftime(text, sizeof(text), "%Y-%m-%d %H:%M:%S", &tm);
  return text;
}

EndpointReply Picture(ServiceState&, const CallContext&) {
  static const std::string png = crypto::Base64Decode(kImageCodePng).value_or(std::string());
  EndpointReply reply;
  reply.rawBody = png;
  reply.rawType = "image/png";
  return reply;
}

EndpointReply Register(ServiceState& state, const CallContext& ctx) {
  const std::string email = ctx.Param("userEmail");
  if (email.find('@') == std::string::npos || ctx.Param("pwd").empty()) return Fail(kCodeBadParameter, "参数错误");
  if (ctx.Param("validCode") != state.options.smsCode) return Fail(kCodeWrongMailCode, "邮箱验证码错误");
  if (state.model.FindUserByAccount(email)) return Fail(kCodeAccountExists, "该邮箱已注册");
  const int64_t userId = state.model.AddUser(email, ctx.Param("pwd"));
  EndpointReply reply;
  reply.data = Json::Value(Json::objectValue);
  reply.data["userId"] = Json::Int64(userId);
  return reply;
}

EndpointReply ResetPassword(ServiceState& state, const CallContext& ctx) {
  if (ctx.Param("validCode") != state.options.smsCode) return Fail(kCodeWrongMailCode, "邮箱验证码错误");
  auto user = state.model.FindUserByAccount(ctx.Param("userEmail"));
  if (!user || ctx.Param("pwd").empty()) return Fail(kCodeWrongPassword, "账号不存在");
  state.model.SetPassword(user->userId, ctx.Param("pwd"));
  EndpointReply reply;
  reply.message = "密码重置成功";
  reply.data = Json::Value(Json::objectValue);
  return reply;
}

EndpointReply GoogleSignIn(ServiceState& state, const CallContext& ctx) {
  auto userId = state.accounts.GoogleUser(ctx.Param("state"));
  auto user = userId ? state.model.FindUser(*userId) : std::nullopt;
  if (!user) return Fail(kCodeGoogleWaiting, "谷歌授权未完成");
  return SignedIn(state, ctx, *user);
}

EndpointReply WebCodeSignIn(ServiceState& state, const CallContext& ctx) {
  auto userId = state.accounts.TakeWebCode(ctx.Param("pavoCode"));
  auto user = userId ? state.model.FindUser(*userId) : std::nullopt;
  if (!user) return Fail(kCodeWebCodeInvalid, "授权码无效");
  return SignedIn(state, ctx, *user);
}

EndpointReply GooglePoll(ServiceState& state, const CallContext& ctx) {
  const std::string googleState = ctx.Param("state");
  if (googleState.empty()) return Fail(kCodeBadParameter, "参数错误");
  state.accounts.NoteGoogleState(googleState);
  if (!state.accounts.GoogleUser(googleState)) return Fail(kCodeGoogleWaiting, "谷歌授权未完成");
  EndpointReply reply;
  reply.data = Json::Value(Json::objectValue);
  reply.data["status"] = 1;
  return reply;
}

EndpointReply LoginMachines(ServiceState& state, const CallContext& ctx) {
  EndpointReply reply;
  reply.data = Json::Value(Json::arrayValue);
  for (const auto& m : state.accounts.Machines(ctx.session->userId)) {
    Json::Value row(Json::objectValue);
    row["machineUnique"] = m.machineUnique;
    row["machineName"] = m.machineName;
    row["loginTime"] = m.loginTime;
    row["loginType"] = m.loginType;
    reply.data.append(row);
  }
  return reply;
}

EndpointReply DeleteLoginMachine(ServiceState& state, const CallContext& ctx) {
  if (!state.accounts.RemoveMachine(ctx.session->userId, ctx.Param("machineUnique")))
    return Fail(kCodeBadParameter, "设备不存在");
  EndpointReply reply;
  reply.data = Json::Value(Json::objectValue);
  return reply;
}

EndpointReply Agreements(ServiceState& state, const CallContext& ctx) {
  EndpointReply reply;
  reply.data = Json::Value(Json::arrayValue);
  for (const auto& m : state.accounts.UnreadAgreements(ctx.session->userId)) {
    Json::Value row(Json::objectValue);
    row["messageId"] = Json::Int64(m.messageId);
    row["title"] = m.title;
    row["content"] = m.content;
    reply.data.append(row);
  }
  return reply;
}

EndpointReply AgreementsRead(ServiceState& state, const CallContext& ctx) {
  std::vector<int64_t> ids;
  std::stringstream list(ctx.Param("messageIds"));
  std::string piece;
  while (std::getline(list, piece, ',')) {
    char* end = nullptr;
    const long long id = std::strtoll(piece.c_str(), &end, 10);
    if (piece.empty() || *end != '\0') return Fail(kCodeBadParameter, "参数错误");
    ids.push_back(id);
  }
  if (ids.empty()) return Fail(kCodeBadParameter, "参数错误");
  state.accounts.MarkAgreementsRead(ctx.session->userId, ids);
  EndpointReply reply;
  reply.data = Json::Value(Json::objectValue);
  return reply;
}

// Binding a phone at sign-in: the texted code must be the one every SMS carries.
EndpointReply BindPhone(ServiceState& state, const CallContext& ctx) {
  // The binding at sign-in names "mobile" and "smsCode", the real-name binding of an existing account its own keys.
  const bool realName = !ctx.Param("realNameMobilePhone").empty();
  const std::string mobile = realName ? ctx.Param("realNameMobilePhone") : ctx.Param("mobile");
  if (mobile.empty()) return Fail(kCodeBadParameter, "参数错误");
  if (ctx.Param(realName ? "realNameMobileCode" : "smsCode") != state.options.smsCode)
    return Fail(kCodeWrongMailCode, "短信验证码错误");
  state.model.SetUserMobile(ctx.session->userId, "+86", mobile);
  state.accounts.PhoneBound(ctx.session->userId);
  EndpointReply reply;
  reply.message = "绑定成功";
  reply.data = Json::Value(Json::objectValue);
  return reply;
}

// The web-account sign-in page of the service for the kind ("2" or "4").
EndpointReply ThirdUrl(ServiceState& state, const CallContext& ctx) {
  const std::string kind = ctx.Param("type") == "2" ? "qq" : "pavo";
  EndpointReply reply;
  reply.data = Json::Value(Json::objectValue);
  reply.data["url"] = state.accounts.WebBase() + "/web/" + kind + "/signin";
  return reply;
}

}  // namespace

std::optional<EndpointReply> AccountSignIn(ServiceState& state, const CallContext& ctx) {
  if (ctx.Param("loginType") == "email") return Register(state, ctx);
  if (ctx.Param("loginType") == "google") return GoogleSignIn(state, ctx);
  if (ctx.Param("thirdType") == "4" && !ctx.Param("pavoCode").empty()) return WebCodeSignIn(state, ctx);
  return std::nullopt;
}

std::optional<EndpointReply> NewDeviceCheck(ServiceState& state, const CallContext& ctx, const User& user) {
  if (!state.accounts.NeedsNewDeviceCheck(user.account) || ctx.Param("riskSmsCode") == state.options.smsCode)
    return std::nullopt;
  EndpointReply reply = Fail(kCodeNewDevice, "检测到您在新设备上登录，请验证身份");
  reply.rootExtras = Json::Value(Json::objectValue);
  reply.rootExtras["mobile"] = user.mobile;
  reply.rootExtras["mobileRegion"] = user.mobileRegion;
  return reply;
}

void NoteMachine(ServiceState& state, const CallContext& ctx, const User& user) {
  LoginMachine machine;
  machine.machineUnique = ctx.cuid.empty() ? "unknown" : ctx.cuid;
  machine.machineName = !ctx.Param("pcName").empty() ? ctx.Param("pcName") : ctx.Param("machineName");
  if (machine.machineName.empty()) machine.machineName = "PC";
  machine.loginTime = NowText();
  machine.loginType = "pc";
  state.accounts.AddMachine(user.userId, machine);
}

// Pictures are neither encrypted nor JSON.
const std::map<std::string, Endpoint>& AccountEndpoints() {
  // Never destroyed, as Endpoints(): a request still served while the process ends finds it.
  static const auto& table = *new const std::map<std::string, Endpoint>{
      {kPathImageCode, {Picture, false, false}},
      {kPathLoginImage, {Picture, false, false}},
      {kPathRiskImageCode, {Picture, false, false}},
      {kPathForgetPassword, {ResetPassword, false, true}},
      {kPathGooglePoll, {GooglePoll, false, true}},
      {kPathLoginMachines, {LoginMachines, true, true}},
      {kPathDeleteLoginMachine, {DeleteLoginMachine, true, true}},
      {kPathAgreements, {Agreements, true, true}},
      {kPathAgreementsRead, {AgreementsRead, true, true}},
      {kPathThirdUrl, {ThirdUrl, false, true}},
      {kPathBindPhone, {BindPhone, true, true}},
  };
  return table;
}

}  // namespace zu::demo
