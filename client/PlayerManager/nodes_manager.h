// Connection nodes of each pad, from the service's connection information:
// read by the launch text ("controlList"), group control and previews.
#pragma once

#include <map>
#include <mutex>
#include <string>

#include "NetCore/result_records.h"

using ConnectionRecord = net::ConnectNode;

namespace nodes {
// An address is usable with an IP and a port above 0.
bool ValidAddress(const net::NodeAddress& address);
// TCP, or both WS and UDP.
bool ValidRemote(const net::RemoteNode& node);
bool ValidScreen(const net::ScreenNode& node);
}  // namespace nodes

class NodesManager {
 public:
  static NodesManager* Instance();

  // A record without pad code is ignored; a newer one replaces the older.
  void SetNode(const ConnectionRecord& record);
  bool GetNode(const std::string& padCode, ConnectionRecord& out);
  bool HasNode(const std::string& padCode);
  void Clear();
  // Compact JSON of the pad's valid nodes; empty for an unknown pad.
  std::string GetControlListJson(const std::string& padCode);
  // Takes the connection information the service client delivers.
  void ListenToService();

 private:
  NodesManager() = default;
  std::mutex lock_;
  std::map<std::string, ConnectionRecord> nodes_;
};
