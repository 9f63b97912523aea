// Endpoints the main window and the device area's menus ask (the statistics and the expiring pads are in
// pad_summary_endpoints.cpp): the renewable pads, a pad's preview details and phone model, the desktop-system check,
// the user's assets and signing out.
#include <cstdlib>
#include <sstream>

#include "state.h"
#include "wire.h"

namespace zu::demo {
namespace {

EndpointReply RenewablePads(ServiceState& state, const CallContext& ctx) {
  EndpointReply reply;
  Json::Value& d = reply.data = Json::Value(Json::arrayValue);
  for (const Pad& pad : state.model.Pads(ctx.session->userId)) {
    Json::Value e(Json::objectValue);
    e["padId"] = Json::Int64(pad.padId);
    e["padCode"] = pad.padCode;
    e["userPadName"] = pad.padName;
    e["padStatus"] = std::to_string(pad.padStatus);
    e["expireTime"] = Json::Int64(pad.expireTime);
    d.append(e);
  }
  return reply;
}

// Walks the caller's pads and returns a copy of the first that satisfies the test, so changing the
// result does not change the model.
std::optional<Pad> OwnPad(ServiceState& state, const CallContext& ctx, const std::function<bool(const Pad&)>& is) {
  for (const Pad& pad : state.model.Pads(ctx.session->userId))
    if (is(pad)) return pad;
  return std::nullopt;
}

EndpointReply PreviewDetails(ServiceState& state, const CallContext& ctx) {
  const std::string code = ctx.Param("padCode");
  auto pad = OwnPad(state, ctx, [&](const Pad& p) { return p.padCode == code; });
  if (!pad) return Fail(1106019, "pad not found");
  EndpointReply reply;
  Json::Value e(Json::objectValue);
  e["expendTime"] = Json::Int64(0);
  // Time left in whole seconds, sent as text: a difference of 90500 gives "90". Once the expiry
  // has passed the number is zero or negative.
  e["leftTime"] = std::to_string((pad->expireTime - wire::NowMs()) / 1000);
  e["betweenPrice"] = 0;
  // A grade that does not begin with a number gives 0.
  e["iconIndex"] = std::atoi(pad->padGrade.c_str());
  e["strategys"] = "";
  reply.data = Json::Value(Json::arrayValue);
  reply.data.append(e);
  reply.rootExtras = Json::Value(Json::objectValue);
  reply.rootExtras["times"] = "0";
  return reply;
}

EndpointReply PhoneModel(ServiceState& state, const CallContext& ctx) {
  // Reads the leading number and stops at the first other character, so "12,13" looks up pad 12.
  const long long id = std::strtoll(ctx.Param("padIds").c_str(), nullptr, 10);
  auto pad = OwnPad(state, ctx, [&](const Pad& p) { return p.padId == id; });
  if (!pad) return Fail(1106019, "pad not found");
  EndpointReply reply;
  Json::Value& d = reply.data = Json::Value(Json::objectValue);
  d["padId"] = Json::Int64(pad->padId);
  d["brand"] = pad->brand;
  d["model"] = "Demo " + pad->romVersion;
  d["manufacturer"] = "Demo";
  d["androidid"] = "a" + std::to_string(pad->padId);
  // Derived from the pad's id, so a pad keeps the same value on every call: id 42 gives
  // "861000000000042".
  d["imei"] = "86" + std::to_string(1000000000000LL + pad->padId);
  d["serialno"] = pad->padCode;
  d["wifimac"] = "02:00:00:00:00:01";
  d["rootStatus"] = pad->rootStatus;
  d["location"]["lon"] = pad->lon;
  d["location"]["lat"] = pad->lat;
  return reply;
}

EndpointReply SupportCheck(ServiceState&, const CallContext&) {
  EndpointReply reply;
  reply.data = Json::Value(Json::objectValue);
  reply.data["supportMac"] = 0;
  return reply;
}

EndpointReply UserAssets(ServiceState& state, const CallContext& ctx) {
  EndpointReply reply;
  Json::Value& d = reply.data = Json::Value(Json::objectValue);
  d["userId"] = Json::Int64(ctx.session->userId);
  for (const char* key : {"currentScoreAmount", "freeRate", "gvipRate", "nextScoreAmount", "rbcAmount", "scoreAmount",
                          "scoreGrade", "vipRate", "walletAmount"})
    d[key] = 0;
  // Must follow the loop, which sets this amount to 0 as well; a user who is not found keeps that
  // 0.
  if (auto user = state.model.FindUser(ctx.session->userId)) d["rbcAmount"] = Json::Int64(user->redBeans);
  d["nextFirstRbc"] = "";
  return reply;
}

EndpointReply SignOut(ServiceState& state, const CallContext& ctx) {
  // Ends the very session this call came in on.
  state.model.CloseSession(ctx.session->sessionId);
  EndpointReply reply;
  reply.data = Json::Value(Json::objectValue);
  return reply;
}

}  // namespace

// The table is built on the first call and shared by all later ones, so the returned reference
// stays valid.
const std::map<std::string, Endpoint>& MainWindowEndpoints() {
  // Never destroyed, as Endpoints(): a request still served while the process ends finds it.
  static const auto& table = *new const std::map<std::string, Endpoint>{
      {"/qtx/pad/post/renewPadList", {RenewablePads, true, true}},
      {"/qtx/resource/post/previewUp", {PreviewDetails, true, true}},
      {"/api/v1/device/pad/model-info", {PhoneModel, true, true}},
      {"/qtx/resource/post/checkSupportMac", {SupportCheck, true, true}},
      {"/qtx/assets/post/findUserAssets", {UserAssets, true, true}},
      {"/api/v1/auth/user/login-out", {SignOut, true, true}},
  };
  return table;
}

}  // namespace zu::demo
