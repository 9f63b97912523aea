// The pad statistics of type 89: the user's pads by state, as lists of group id and pad code.
#include "state.h"
#include "support_endpoints.h"
#include "wire.h"

namespace zu::demo {
namespace {

// Three days in milliseconds, 259,200,000, the unit wire::NowMs() is compared in below.
constexpr int64_t kExpirySoonMs = 3LL * 24 * 3600 * 1000;

EndpointReply PadStatistics(ServiceState& state, const CallContext& ctx) {
  const int64_t now = wire::NowMs();
  EndpointReply reply;
  Json::Value& d = reply.data = Json::Value(Json::objectValue);
  const char* lists[] = {"padGroupList", "maintPadList",  "expirePadList", "disablePadList",
                         "faultPadList", "newBuyPadList", "onlinePadList", "acceleratePadList"};
  // Every list starts as an empty array, so a list that no pad falls into is still sent as [] and
  // not left out.
  for (const char* list : lists) d[list] = Json::Value(Json::arrayValue);
  for (const Pad& pad : state.model.Pads(ctx.session->userId)) {
    Json::Value e(Json::objectValue);
    e["groupId"] = Json::Int64(pad.groupId);
    e["padCode"] = pad.padCode;
    d["padGroupList"].append(e);
    if (pad.faultStatus != 0) d["faultPadList"].append(e);
    if (pad.maintStatus != 0) d["maintPadList"].append(e);
    // An expireTime of 0 or less keeps the pad out. A pad two days from its end (172,800,000 ms)
    // goes in, and so does one already past it, as its difference is negative.
    if (pad.expireTime > 0 && pad.expireTime - now < kExpirySoonMs) d["expirePadList"].append(e);
    if (pad.padStatus == 0) d["disablePadList"].append(e);
    // The lists overlap: a pad with padStatus 1 and a fault goes into padGroupList and
    // faultPadList, but not into this one.
    if (pad.padStatus == 1 && pad.faultStatus == 0 && pad.maintStatus == 0) d["onlinePadList"].append(e);
  }
  return reply;
}

}  // namespace

const std::map<std::string, Endpoint>& StatisticsEndpoints() {
  static const std::map<std::string, Endpoint> table = {{kPathPadStatistics, {PadStatistics, true, true}}};
  return table;
}

}  // namespace zu::demo
