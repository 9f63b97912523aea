/*
 * Probes the service address and then the nodes of each pad, one after another on the calling
 * thread. Pads are looked up in the store, missing connection information is requested in one go,
 * and every valid TCP, WebSocket, control and screen address goes through Probe. The stop flag is
 * shared with whoever ends the run; a probe it interrupts is neither logged nor counted. The
 * counts gather in a RunSummary, from which SummaryLine makes the closing text.
 */
#include "NetworkTest/network_test_run.h"

#include "NetCore/interface.h"
#include "RequestRecord/operation_data.h"
#include "RequestRecord/request_types.h"
#include "NetCore/service_data_manage.h"
#include "NetworkTest/tcp_probe.h"
#include "PlayerManager/nodes_manager.h"
#include "PadStore/pad_data_manager.h"

namespace nettest {
namespace {

std::string Address(const std::string& host, int port) { return host + ":" + std::to_string(port); }

// The stop check comes before the count, so a connect cut short does not show up as a failed
// address. `connected` rises only together with `probes` and so never exceeds it.
void Probe(const std::string& what, const std::string& host, int port, const std::atomic<bool>& stop, int timeoutMs,
           RunSummary& summary, const std::function<void(const std::string&)>& log) {
  const ProbeResult r = ProbeTcp(host, port, timeoutMs, stop);
  if (stop.load()) return;
  ++summary.probes;
  if (r.connected) {
    ++summary.connected;
    log(what + " " + Address(host, port) + "：连接成功，耗时 " + std::to_string(r.milliseconds) + " 毫秒\r\n");
  } else {
    log(what + " " + Address(host, port) + "：连接失败（" + r.error + "）\r\n");
  }
}

// Asks the service for the connection information of the pads whose nodes are not known yet.
void FetchMissingNodes(const std::vector<PadInfo>& pads) {
  // Collects the ids into one comma-separated parameter, such as "12,15", so that several pads
  // cost one request. With every node known the text stays empty and no request is made.
  std::string ids;
  for (const PadInfo& pad : pads)
    if (!NodesManager::Instance()->HasNode(pad.padCode)) ids += (ids.empty() ? "" : ",") + std::to_string(pad.padId);
  if (ids.empty()) return;
  OPERATION_DATA record(nullptr);
  record.requestType = kReqConnectInfo;
  record.AddParam("padIds", ids);
  CServiceDataManage::Instance()->SyncReq(&record);
}

}  // namespace

RunSummary RunNetworkTest(const std::vector<int64_t>& padIds, const std::atomic<bool>& stop,
                          const std::function<void(const std::string&)>& log, int probeTimeoutMs) {
  RunSummary summary;
  std::string url, host;
  int port = 0;
  if (util::Interface::Instance()->GetBaseUrlByKey(url, "g_mainUrl") && SplitServiceAddress(url, host, port))
    Probe("服务地址", host, port, stop, probeTimeoutMs, summary, log);
  else
    log("服务地址未知，未测试\r\n");

  std::vector<PadInfo> pads;
  // Ids the store does not know and pads without a code are dropped without a log line, since
  // nodes are looked up by padCode.
  for (int64_t id : padIds) {
    PadInfo pad;
    if (PadDataManager::Instance()->GetPadById(pad, id) == 0 && !pad.padCode.empty()) pads.push_back(pad);
  }
  if (!pads.empty() && !stop.load()) FetchMissingNodes(pads);
  for (const PadInfo& pad : pads) {
    if (stop.load()) break;
    // A pad named "A" with code "P1" shows as "A(P1)", one without a name as "P1".
    const std::string name = "云手机 " + (pad.padName.empty() ? pad.padCode : pad.padName + "(" + pad.padCode + ")");
    ConnectionRecord node;
    // Looked up again after the request above, so a pad the service gave nothing for gets its own
    // line and the run goes on with the next.
    if (!NodesManager::Instance()->GetNode(pad.padCode, node)) {
      log(name + "：没有连接信息，未测试\r\n");
      continue;
    }
    log(name + "\r\n");
    // The node loops do not test the stop flag themselves; Probe receives it and drops the result
    // once it is set.
    for (const auto& control : node.controlNodes)
      if (nodes::ValidAddress(control.address))
        Probe("  控制节点", control.address.ip, control.address.port, stop, probeTimeoutMs, summary, log);
    for (const auto& remote : node.remoteNodes) {
      if (nodes::ValidAddress(remote.tcp))
        Probe("  TCP 节点", remote.tcp.ip, remote.tcp.port, stop, probeTimeoutMs, summary, log);
      if (nodes::ValidAddress(remote.ws))
        Probe("  WebSocket 节点", remote.ws.ip, remote.ws.port, stop, probeTimeoutMs, summary, log);
      // UDP has no connection whose time could be measured; the line says so instead of a result.
      if (nodes::ValidAddress(remote.udp))
        log("  UDP 节点 " + Address(remote.udp.ip, remote.udp.port) + "：无连接协议，未测试\r\n");
    }
    for (const auto& screen : node.screenNodes)
      if (nodes::ValidAddress(screen.address))
        Probe("  画面节点", screen.address.ip, screen.address.port, stop, probeTimeoutMs, summary, log);
  }
  // Read at the very end, so a stop that arrives after the last probe still marks the run as
  // stopped.
  summary.stopped = stop.load();
  return summary;
}

// A stopped run gives no ratio, even when some probes were made, and zero probes get their own
// text instead of "0/0". Five probes with four connected end in "4/5".
std::string SummaryLine(const RunSummary& summary) {
  if (summary.stopped) return "测试已停止\r\n";
  if (summary.probes == 0) return "没有可测试的地址\r\n";
  return "全部测试完成 ... 成功 " + std::to_string(summary.connected) + "/" + std::to_string(summary.probes) + "\r\n";
}

}  // namespace nettest
