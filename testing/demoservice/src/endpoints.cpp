// Endpoints of the gateway: user, pads, groups, connection information, configuration values, key mapping.
#include <algorithm>
#include <cstdlib>

#include "crypto.h"
#include "pad_nodes.h"
#include "pad_search.h"
#include "wire.h"
#include "sign_in.h"
#include "adb_endpoints.h"
#include "play_endpoints.h"
#include "request_params.h"
#include "state.h"
#include "support_endpoints.h"

namespace zu::demo {
namespace {

// A pad without an upload server of its own takes the service's HTTPS address.
Json::Value PadJson(const Pad& pad, const std::string& defaultUploadServer) {
  Json::Value v(Json::objectValue);
  v["groupId"] = Json::Int64(pad.groupId);
  v["padCode"] = pad.padCode;
  v["padId"] = Json::Int64(pad.padId);
  v["expireTime"] = Json::Int64(pad.expireTime);
  v["faultStatus"] = pad.faultStatus;
  v["maintStatus"] = pad.maintStatus;
  v["padGrade"] = pad.padGrade;
  v["padName"] = pad.padName;
  v["padType"] = pad.padType;
  v["idcCode"] = pad.idcCode;
  v["uploadServer"] = pad.uploadServer.empty() ? defaultUploadServer : pad.uploadServer;
  v["taskStatus"] = pad.taskStatus;
  v["padStatus"] = pad.padStatus;
  v["authStatus"] = pad.authStatus;
  v["authUser"] = pad.authUser;
  v["authExpireTime"] = Json::Int64(pad.authExpireTime);
  v["authGrantControl"] = pad.authGrantControl;
  v["romVersion"] = pad.romVersion;
  return v;
}

EndpointReply UserInfo(ServiceState& state, const CallContext& ctx) {
  auto user = state.model.FindUser(ctx.session->userId);
  if (!user) return Fail(kCodeSessionInvalid, kTextSessionInvalid);
  EndpointReply reply;
  Json::Value& d = reply.data = Json::Value(Json::objectValue);
  d["userId"] = Json::Int64(user->userId);
  d["externalId"] = user->externalId;
  d["session"] = ctx.session->sessionId;
  d["isRegister"] = "0";
  d["imageUrl"] = user->imageUrl;
  d["userName"] = user->userName;
  d["email"] = user->email;
  d["mobileRegion"] = user->mobileRegion;
  d["mobile"] = user->mobile;
  return reply;
}

// Paged pad list: "groupId" (absent: every group), "page" from 1, "rows", and the search filters
// of MatchesPadSearch.
EndpointReply PadList(ServiceState& state, const CallContext& ctx) {
  const std::string groupText = ctx.Param("groupId");
  const auto group = groupText.empty() ? std::optional<int64_t>(-1) : Number(groupText);
  const auto page = ctx.Param("page").empty() ? std::optional<int64_t>(1) : Number(ctx.Param("page"));
  const auto rows = ctx.Param("rows").empty() ? std::optional<int64_t>(20) : Number(ctx.Param("rows"));
  if (!group || !page || !rows || *page < 1 || *rows < 1 || *rows > 10000)
    return Fail(kCodeBadParameter, "bad groupId, page or rows");

  std::vector<Pad> pads = state.model.Pads(ctx.session->userId, *group);
  const int64_t now = wire::NowMs();
  std::erase_if(pads, [&](const Pad& pad) { return !MatchesPadSearch(pad, ctx.params, now); });
  const long long total = static_cast<long long>(pads.size());
  EndpointReply reply;
  Json::Value& d = reply.data = Json::Value(Json::objectValue);
  Json::Value list(Json::arrayValue);
  const PageSlice slice = SliceOfPage(*page, *rows, pads.size());
  for (size_t i = slice.begin; i < slice.end; ++i) list.append(PadJson(pads[i], state.imageBaseUrl));
  d["pageData"] = list;
  d["page"] = static_cast<Json::Int64>(*page);
  d["rows"] = static_cast<Json::Int64>(*rows);
  d["total"] = static_cast<Json::Int64>(total);
  d["totalPage"] = static_cast<Json::Int64>((total + *rows - 1) / *rows);
  // Asked for by "userPadIds" (after a data transfer): those pads with the account's recovery status.
  if (const std::string wanted = "," + ctx.Param("userPadIds") + ","; wanted.size() > 2) {
    Json::Value found(Json::arrayValue);
    for (const Pad& pad : pads)
      if (wanted.find("," + std::to_string(pad.padId) + ",") != std::string::npos) {
        Json::Value e = PadJson(pad, state.imageBaseUrl);
        e["userPadId"] = Json::Int64(pad.padId);
        found.append(e);
      }
    d["padList"] = found;
    d["remainingTime"] = Json::Int64(0);
    d["recoveryStatus"] = "0";
    d["times"] = Json::Int64(0);
  }
  return reply;
}

// The groups with the number of their pads that pass the search filters (all pads without filters).
EndpointReply GroupList(ServiceState& state, const CallContext& ctx) {
  auto pads = state.model.Pads(ctx.session->userId);
  const int64_t now = wire::NowMs();
  std::erase_if(pads, [&](const Pad& pad) { return !MatchesPadSearch(pad, ctx.params, now); });
  EndpointReply reply;
  reply.data = Json::Value(Json::arrayValue);
  for (const auto& group : state.model.Groups(ctx.session->userId)) {
    Json::Value g(Json::objectValue);
    g["groupId"] = Json::Int64(group.groupId);
    g["groupName"] = group.groupName;
    g["padCount"] = static_cast<int>(
        std::count_if(pads.begin(), pads.end(), [&](const Pad& p) { return p.groupId == group.groupId; }));
    reply.data.append(g);
  }
  return reply;
}

// The pad's nodes: the simulator's ports and session id when its nodes file names the pad, else the
// pad's own node address for every kind.
Json::Value ConnectNode(const Pad& pad, const std::optional<PadNode>& served) {
  const int controlPort = served ? served->oldTcpPort : pad.nodePort;
  Json::Value node(Json::objectValue);
  node["padId"] = Json::Int64(pad.padId);
  node["padCode"] = pad.padCode;
  node["priority"] = "1";
  node["errorCode"] = 0;
  node["errorMsg"] = "";
  Json::Value token(Json::objectValue);
  token["sessionId"] = served ? served->sessionId : crypto::RandomHex(16);
  Json::Value control(Json::objectValue);
  control["controlIp"] = pad.nodeIp;
  control["controlPort"] = controlPort;
  Json::Value controls(Json::objectValue);
  controls["controlInfoList"].append(control);
  token["controlList"].append(controls);
  Json::Value remote(Json::objectValue);
  const std::pair<const char*, int> remotes[] = {{"Tcp", served ? served->newTcpPort : pad.nodePort},
                                                 {"Ws", served ? served->webSocketPort : pad.nodePort},
                                                 {"Udp", served ? served->udpPort : pad.nodePort}};
  for (const auto& [kind, port] : remotes) {
    remote[std::string("remote") + kind + "Ip"] = pad.nodeIp;
    remote[std::string("remote") + kind + "Port"] = port;
  }
  token["remoteList"].append(remote);
  Json::Value screen(Json::objectValue);
  screen["screenIp"] = pad.nodeIp;
  screen["screenPort"] = controlPort;
  screen["fps"] = "30";
  screen["gop"] = "60";
  screen["bitrate"] = "2048";
  screen["resolution"] = "720x1280";
  Json::Value screens(Json::objectValue);
  screens["screenInfoList"].append(screen);
  token["screenList"].append(screens);
  node["connectToken"] = token;
  return node;
}

// "padIds": comma-separated pad ids; one node per id, an error element for ids the user has no pad of.
EndpointReply ConnectInfo(ServiceState& state, const CallContext& ctx) {
  const auto ids = wire::Split(ctx.Param("padIds"), ',');
  if (ids.empty()) return Fail(kCodeBadParameter, "padIds is empty");
  EndpointReply reply;
  reply.data = Json::Value(Json::arrayValue);
  for (const auto& text : ids) {
    const auto id = Number(text);
    auto pad = id ? state.model.FindPad(*id) : std::nullopt;
    if (pad && pad->userId == ctx.session->userId) {
      reply.data.append(ConnectNode(*pad, ReadPadNode(state.options.padNodesFile, pad->padCode)));
    } else {
      Json::Value node(Json::objectValue);
      node["padId"] = id ? Json::Value(Json::Int64(*id)) : Json::Value(text);
      node["padCode"] = "";
      node["errorCode"] = 1;
      node["errorMsg"] = "pad not found";
      reply.data.append(node);
    }
  }
  return reply;
}

EndpointReply ConfigValue(ServiceState& state, const CallContext& ctx) {
  const std::string code = ctx.Param("configCode");
  const auto config = state.model.Config();
  auto it = config.find(code);
  EndpointReply reply;
  reply.data = Json::Value(Json::objectValue);
  reply.data["configCode"] = code;
  reply.data["configValue"] = it == config.end() ? "" : it->second;
  return reply;
}

}  // namespace

const std::map<std::string, Endpoint>& Endpoints() {
  // Never destroyed: a service kept by a test until the process ends still answers while statics go.
  static const auto& table = *new const std::map<std::string, Endpoint>([] {
    std::map<std::string, Endpoint> all = {
        {kPathUserInfo, {UserInfo, true, true}},        {kPathPadList, {PadList, true, true}},
        {kPathGroups, {GroupList, true, true}},         {kPathConnectInfo, {ConnectInfo, true, true}},
        {kPathConfigValue, {ConfigValue, false, true}},
    };
    all.insert(LoginEndpoints().begin(), LoginEndpoints().end());
    all.insert(AccountEndpoints().begin(), AccountEndpoints().end());
    all.insert(DeviceEndpoints().begin(), DeviceEndpoints().end());
    all.insert(PadSettingsEndpoints().begin(), PadSettingsEndpoints().end());
    all.insert(RedBeanEndpoints().begin(), RedBeanEndpoints().end());
    all.insert(MonitorEndpoints().begin(), MonitorEndpoints().end());
    all.insert(PadSummaryEndpoints().begin(), PadSummaryEndpoints().end());
    all.insert(PlayEndpoints().begin(), PlayEndpoints().end());
    all.insert(AdbEndpoints().begin(), AdbEndpoints().end());
    all.insert(MainWindowEndpoints().begin(), MainWindowEndpoints().end());
    all.insert(SupportEndpoints().begin(), SupportEndpoints().end());
    all.insert(CloudDiskEndpoints().begin(), CloudDiskEndpoints().end());
    // The market's table first: it takes the path it shares with the pad uploads and hands their calls on.
    all.insert(MarketEndpoints().begin(), MarketEndpoints().end());
    all.insert(PadUploadEndpoints().begin(), PadUploadEndpoints().end());
    all.insert(TemplateEndpoints().begin(), TemplateEndpoints().end());
    all.insert(ExchangeEndpoints().begin(), ExchangeEndpoints().end());
    all.insert(PurchaseEndpoints().begin(), PurchaseEndpoints().end());
    all.insert(LiveEndpoints().begin(), LiveEndpoints().end());
    return all;
  }());
  return table;
}

}  // namespace zu::demo
