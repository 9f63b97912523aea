#include "pad_nodes.h"

#include <fstream>
#include <sstream>

namespace zu::demo {

std::optional<PadNode> ReadPadNode(const std::string& file, const std::string& padCode) {
  if (file.empty()) return std::nullopt;
  // Read at each request: the simulator may write the file after the service started.
  std::ifstream in(file);
  std::string line;
  while (std::getline(in, line)) {
    std::istringstream fields(line);
    std::string code;
    PadNode node;
    if (!(fields >> code >> node.oldTcpPort >> node.newTcpPort >> node.webSocketPort >> node.udpPort >> node.sessionId))
      continue;
    if (code == padCode) return node;
  }
  return std::nullopt;
}

}  // namespace zu::demo
