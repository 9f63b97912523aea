// zu-launch-text: prints the launch text the main client gives a play host for one
// pad, built by the client's own launch-text builder, for opening a play window by
// hand (scripts/play-pad).
//   zu-launch-text PAD_CODE SESSION_ID OLD_TCP NEW_TCP WS_PORT UDP_PORT [HOST]
// The pad's nodes are the ports given (HOST, default 127.0.0.1).
#include <cstdio>
#include <cstdlib>
#include <string>

#include "PlayerManager/launch_params.h"
#include "PlayerManager/nodes_manager.h"
#include "PlayerManager/play_records.h"
#include "PadStore/pad_data_manager.h"

namespace {

bool Port(const char* text, int& out) {
  char* end = nullptr;
  const long value = std::strtol(text, &end, 10);
  if (!*text || *end || value <= 0 || value > 65535) return false;
  out = static_cast<int>(value);
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 7 && argc != 8) {
    std::fprintf(stderr, "usage: %s PAD_CODE SESSION_ID OLD_TCP NEW_TCP WS_PORT UDP_PORT [HOST]\n", argv[0]);
    return 2;
  }
  int ports[4] = {};
  for (int i = 0; i < 4; ++i) {
    if (!Port(argv[3 + i], ports[i])) {
      std::fprintf(stderr, "not a port: %s\n", argv[3 + i]);
      return 2;
    }
  }
  const std::string host = argc == 8 ? argv[7] : "127.0.0.1";

  PadInfo pad;
  pad.padCode = argv[1];
  pad.padId = 1;
  pad.padName = "Simulated " + pad.padCode;
  pad.padGrade = "2";
  PadDataManager::Instance()->AddPad(0, pad);

  ConnectionRecord node;
  node.padCode = pad.padCode;
  node.sessionId = argv[2];
  node.priority = "1,0";
  node.controlNodes.push_back({{host, ports[0]}});
  net::RemoteNode remote;
  remote.tcp = {host, ports[1]};
  remote.ws = {host, ports[2]};
  remote.udp = {host, ports[3]};
  node.remoteNodes.push_back(remote);
  NodesManager::Instance()->SetNode(node);
  play::SetLaunchSources({[] { return false; },
                          [](const std::string& code) { return NodesManager::Instance()->GetControlListJson(code); }});

  // As the play window manager asks for a single play.
  PlayRecordTable records;
  const std::string text = play::BuildLaunchParams({pad.padCode}, records);
  if (text.empty()) {
    std::fprintf(stderr, "no launch text for %s\n", pad.padCode.c_str());
    return 1;
  }
  std::printf("%s\n", text.c_str());
  return 0;
}
