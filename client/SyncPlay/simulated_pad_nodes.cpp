#include "SyncPlay/simulated_pad_nodes.h"

#include "PlayerManager/nodes_manager.h"
#include "win/window.h"

namespace grouptest {

bool AddSimulatedPadNode(zu::padsim::Simulator& sim, const std::string& code) {
  auto ports = sim.AddPad({code, {"s-" + code}, {}});
  if (!ports) return false;
  RecordSimulatedPadNode(code, "s-" + code, ports->oldTcp);
  return true;
}

void RecordSimulatedPadNode(const std::string& code, const std::string& sessionId, int oldTcpPort) {
  ConnectionRecord r;
  r.padCode = code;
  r.sessionId = sessionId;
  r.controlNodes.push_back({{"127.0.0.1", oldTcpPort}});
  r.screenNodes.push_back({{"127.0.0.1", oldTcpPort}, 30, 60, "1024", "288x512"});
  NodesManager::Instance()->SetNode(r);
}

void ClickMiddle(HWND window) {
  RECT client{};
  GetClientRect(window, &client);
  const LPARAM at = MAKELPARAM(client.right / 2, client.bottom / 2);
  PostMessageW(window, WM_MOUSEMOVE, 0, at);
  PostMessageW(window, WM_LBUTTONDOWN, MK_LBUTTON, at);
  PostMessageW(window, WM_LBUTTONUP, 0, at);
}

}  // namespace grouptest
