// Endpoints the main window polls: the caller's pads expiring within three days, and its pads sorted
// into the statistics lists (groups, maintenance, expiring, disabled, faulty, newly bought, online).
#include <cstdlib>

#include "pad_search.h"
#include "state.h"
#include "wire.h"

namespace zu::demo {
namespace {

constexpr int64_t kExpiringWithinMs = 3LL * 24 * 3600 * 1000;

Json::Value Entry(const Pad& pad) {
  Json::Value e(Json::objectValue);
  e["padId"] = Json::Int64(pad.padId);
  e["userPadId"] = Json::Int64(pad.padId);
  e["padCode"] = pad.padCode;
  e["padName"] = pad.padName;
  e["groupId"] = Json::Int64(pad.groupId);
  e["expireTime"] = Json::Int64(pad.expireTime);
  e["padGrade"] = std::atoi(pad.padGrade.c_str());
  e["padType"] = pad.padType;
  return e;
}

bool Expiring(const Pad& pad) { return pad.expireTime > 0 && pad.expireTime - wire::NowMs() < kExpiringWithinMs; }

EndpointReply ExpiringPads(ServiceState& state, const CallContext& ctx) {
  EndpointReply reply;
  reply.data = Json::Value(Json::arrayValue);
  for (const Pad& pad : state.model.Pads(ctx.session->userId))
    if (Expiring(pad)) reply.data.append(Entry(pad));
  return reply;
}

EndpointReply PadStatistics(ServiceState& state, const CallContext& ctx) {
  EndpointReply reply;
  reply.data = Json::Value(Json::objectValue);
  for (const char* list : {"padGroupList", "maintPadList", "expirePadList", "disablePadList", "faultPadList",
                           "newBuyPadList", "onlinePadList", "acceleratePadList"})
    reply.data[list] = Json::Value(Json::arrayValue);
  // The lists count by the pad list's state filter: a count and the list filtered by its state agree.
  const int64_t now = wire::NowMs();
  const struct {
    const char* list;
    const char* state;
  } kStates[] = {{"maintPadList", "4"},
                 {"faultPadList", "2"},
                 {"expirePadList", "1"},
                 {"disablePadList", "3"},
                 {"onlinePadList", "6"}};
  for (const Pad& pad : state.model.Pads(ctx.session->userId)) {
    reply.data["padGroupList"].append(Entry(pad));
    for (const auto& s : kStates)
      if (InPadState(pad, s.state, now)) reply.data[s.list].append(Entry(pad));
  }
  return reply;
}

}  // namespace

const std::map<std::string, Endpoint>& PadSummaryEndpoints() {
  // Never destroyed, as Endpoints(): a request still served while the process ends finds it.
  static const auto& table = *new const std::map<std::string, Endpoint>{
      {kPathExpirePadList, {ExpiringPads, true, true}},
      {kPathPadStatistics, {PadStatistics, true, true}},
  };
  return table;
}

}  // namespace zu::demo
