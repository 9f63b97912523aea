// Where the pad simulator serves each pad: its nodes file, one line per pad:
//   <pad code> <old TCP port> <new TCP port> <WebSocket port> <UDP port> <session id>
#pragma once

#include <optional>
#include <string>

namespace zu::demo {

struct PadNode {
  int oldTcpPort = 0;
  int newTcpPort = 0;
  int webSocketPort = 0;
  int udpPort = 0;
  std::string sessionId;
};

// The line of the pad; nullopt when the file is not there or does not name the pad.
std::optional<PadNode> ReadPadNode(const std::string& file, const std::string& padCode);

}  // namespace zu::demo
