// Endpoints of the play-network measuring: a batch of pads starts (218), the client's summaries arrive (219).
#include "state.h"
#include "wire.h"

namespace zu::demo {
namespace {

EndpointReply Accepted() {
  EndpointReply reply;
  reply.data = Json::Value(Json::objectValue);
  reply.data["successFlag"] = true;
  return reply;
}

EndpointReply StartPadMonitor(ServiceState&, const CallContext& ctx) {
  if (ctx.Param("padCodes").empty() || ctx.Param("batchNo").empty())
    return Fail(kCodeBadParameter, "padCodes and batchNo are required");
  return Accepted();
}

EndpointReply MonitorReportClientInfo(ServiceState&, const CallContext& ctx) {
  const auto stats = wire::Parse(ctx.Param("networkQualityStats"));
  if (!stats || !stats->isArray() || ctx.Param("batchNo").empty())
    return Fail(kCodeBadParameter, "networkQualityStats must be a JSON array");
  return Accepted();
}

}  // namespace

const std::map<std::string, Endpoint>& MonitorEndpoints() {
  // Never destroyed, as Endpoints(): a request still served while the process ends finds it.
  static const auto& table = *new const std::map<std::string, Endpoint>{
      {kPathStartPadMonitor, {StartPadMonitor, true, true}},
      {kPathMonitorReport, {MonitorReportClientInfo, true, true}},
  };
  return table;
}

}  // namespace zu::demo
