#include "adb_endpoints.h"

#include <fstream>
#include <sstream>

#include "crypto.h"
#include "request_params.h"

namespace zu::demo {
namespace {

constexpr const char* kSwitchOnAdb = "19";

// The caller's pads named by "padIds"; nullopt when one is not the caller's or the list is malformed.
std::optional<std::vector<Pad>> CallersPads(ServiceState& state, const CallContext& ctx) {
  const auto ids = Ids(ctx.Param("padIds"));
  if (!ids) return std::nullopt;
  std::vector<Pad> pads;
  for (int64_t id : *ids) {
    auto pad = state.model.FindPad(id);
    if (!pad || pad->userId != ctx.session->userId) return std::nullopt;
    pads.push_back(*pad);
  }
  return pads;
}

// The pad's ADB port from the pad simulator's file; 0 when it names none.
int AdbPort(const std::string& file, const std::string& padCode) {
  if (file.empty()) return 0;
  std::ifstream in(file);
  std::string line;
  while (std::getline(in, line)) {
    std::istringstream words(line);
    std::string code;
    int port = 0;
    if (words >> code >> port && code == padCode && port > 0 && port < 65536) return port;
  }
  return 0;
}

EndpointReply BatchOperation(ServiceState& state, const CallContext& ctx) {
  if (ctx.Param("operationType") != kSwitchOnAdb) return Fail(kCodeBadParameter, "operationType not supported");
  if (!CallersPads(state, ctx)) return Fail(kCodeBadParameter, "pad not found");
  if (ctx.Param("runId").empty()) return Fail(kCodeBadParameter, "runId is empty");
  const std::string receipt = crypto::RandomDigits(20);
  {
    std::lock_guard<std::mutex> lock(state.adbMutex);
    state.adbSwitchOns[receipt] = {ctx.session->userId, 0};
  }
  EndpointReply reply;
  reply.data = Json::Value(Json::objectValue);
  reply.data["receipt"] = receipt;
  return reply;
}

// "operationStatus" 0 while the switch-on runs, 1 once it finished.
EndpointReply OperationResult(ServiceState& state, const CallContext& ctx) {
  int status = 0;
  {
    std::lock_guard<std::mutex> lock(state.adbMutex);
    auto it = state.adbSwitchOns.find(ctx.Param("receipt"));
    if (it == state.adbSwitchOns.end() || it->second.userId != ctx.session->userId) {
      return Fail(kCodeBadParameter, "receipt not found");
    }
    status = ++it->second.polls > state.options.adbSwitchOnPolls ? 1 : 0;
  }
  EndpointReply reply;
  reply.data = Json::Value(Json::objectValue);
  reply.data["operationStatus"] = status;
  return reply;
}

}  // namespace

EndpointReply AdbSshInfos(ServiceState& state, const CallContext& ctx) {
  const auto user = Number(ctx.Param("userId"));
  if (!user || *user != ctx.session->userId) return Fail(kCodeBadParameter, "userId is not the signed-in user");
  const auto pads = CallersPads(state, ctx);
  if (!pads) return Fail(kCodeBadParameter, "pad not found");
  EndpointReply reply;
  reply.data = Json::Value(Json::objectValue);
  Json::Value& infos = reply.data["sshInfos"] = Json::Value(Json::arrayValue);
  const DemoOptions& o = state.options;
  for (const Pad& pad : *pads) {
    const int adbPort = o.adbSshPort > 0 ? AdbPort(o.adbNodesFile, pad.padCode) : 0;
    if (adbPort == 0) continue;
    Json::Value item(Json::objectValue);
    item["padId"] = Json::Int64(pad.padId);
    item["padCode"] = pad.padCode;
    // The service's form: the SSH server, its user, and the channel's far end after -L.
    item["sshCommand"] = "ssh -p " + std::to_string(o.adbSshPort) + " -L 0:127.0.0.1:" + std::to_string(adbPort) + " " +
                         o.adbSshUser + "@127.0.0.1";
    item["sshPwd"] = o.adbSshPassword;
    infos.append(item);
  }
  return reply;
}

const std::map<std::string, Endpoint>& AdbEndpoints() {
  // Never destroyed, as Endpoints(): a request still served while the process ends finds it.
  static const auto& table = *new const std::map<std::string, Endpoint>{
      {kPathBatchOperation, {BatchOperation, true, true}},
      {kPathOperationResult, {OperationResult, true, true}},
  };
  return table;
}

}  // namespace zu::demo
