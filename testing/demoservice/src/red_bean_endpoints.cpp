// Endpoints of the red-bean exchange: the rate of a pad grade, the user's red beans, the exchange of
// red beans for days of one of the user's pads, and the pad's time after it.
#include "request_params.h"
#include "state.h"
#include "wire.h"

namespace zu::demo {
namespace {

constexpr int kCodeNoPad = 1106019;
constexpr int kCodeTooFewBeans = 1107001;
constexpr int64_t kDayMs = 86400000;
constexpr int64_t kMaxDays = 3650;

// Red beans for one day of a pad of the grade.
int64_t RateOf(const std::string& grade) { return grade == "1" ? 10 : grade == "3" ? 20 : 30; }

std::optional<Pad> OwnPad(ServiceState& state, const CallContext& ctx, const std::string& idText) {
  const auto id = Number(idText);
  if (!id) return std::nullopt;
  auto pad = state.model.FindPad(*id);
  if (!pad || pad->userId != ctx.session->userId) return std::nullopt;
  return pad;
}

EndpointReply Rate(ServiceState&, const CallContext& ctx) {
  EndpointReply reply;
  reply.data = Json::Value(Json::objectValue);
  reply.data["rbcRate"] = Json::Int64(RateOf(ctx.Param("padGrade")));
  return reply;
}

EndpointReply RedBeans(ServiceState& state, const CallContext& ctx) {
  const auto user = state.model.FindUser(ctx.session->userId);
  if (!user) return Fail(kCodeNoPad, "user not found");
  EndpointReply reply;
  Json::Value& d = reply.data = Json::Value(Json::objectValue);
  d["rbcAmount"] = Json::Int64(user->redBeans);
  d["rbcFeatureRule"] = "1. 红豆可兑换云手机时长。\n2. 兑换后不可退回。";
  d["expireRbcAmount"] = Json::Int64(user->expiringRedBeans);
  d["expireTime"] = Json::Int64(user->redBeansExpireTime);
  return reply;
}

// "exChangeType" "1", "padIds" (one of the caller's pads) and "padTime" (days, 1 to 3650): the beans are spent
// and the pad's time grows by the days.
EndpointReply Exchange(ServiceState& state, const CallContext& ctx) {
  const auto days = Number(ctx.Param("padTime"));
  if (ctx.Param("exChangeType") != "1" || !days || *days < 1 || *days > kMaxDays)
    return Fail(kCodeBadParameter, "bad exChangeType or padTime");
  auto pad = OwnPad(state, ctx, ctx.Param("padIds"));
  if (!pad) return Fail(kCodeNoPad, "pad not found");
  if (!state.model.SpendRedBeans(ctx.session->userId, *days * RateOf(pad->padGrade)))
    return Fail(kCodeTooFewBeans, "红豆不足");
  pad->expireTime = std::max(pad->expireTime, wire::NowMs()) + *days * kDayMs;
  state.model.UpdatePad(*pad);
  EndpointReply reply;
  reply.data = Json::Value(Json::objectValue);
  return reply;
}

EndpointReply PadTime(ServiceState& state, const CallContext& ctx) {
  auto pad = OwnPad(state, ctx, ctx.Param("padId"));
  if (!pad) return Fail(kCodeNoPad, "pad not found");
  EndpointReply reply;
  Json::Value& info = reply.data["padInfo"];
  info["padId"] = Json::Int64(pad->padId);
  info["padCode"] = pad->padCode;
  info["expireTime"] = Json::Int64(pad->expireTime);
  info["grantEndTime"] = Json::Int64(pad->authExpireTime);
  return reply;
}

}  // namespace

const std::map<std::string, Endpoint>& RedBeanEndpoints() {
  // Never destroyed, as Endpoints(): a request still served while the process ends finds it.
  static const auto& table = *new const std::map<std::string, Endpoint>{
      {"/qtx/pad/get/exchangePadTimeRate", {Rate, true, true}},
      {"/qtx/assets/post/findUserRbcInfo", {RedBeans, true, true}},
      {"/qtx/assets/post/rbcExChange", {Exchange, true, true}},
      {"/qtx/pad/post/findPadInfo", {PadTime, true, true}},
  };
  return table;
}

}  // namespace zu::demo
