/*
 * Keeps the latest connection record of each pad in one locked table and writes a pad's usable
 * nodes as JSON. Records arrive through the sink that ListenToService installs, or directly
 * through SetNode. Validity is not checked on storing but when the JSON is made, so GetNode also
 * hands out unusable nodes.
 */
#include "nodes_manager.h"

#include <json/json.h>

#include "NetCore/net_env.h"
#include "PlaySlot/ordered_json.h"

namespace nodes {

bool ValidAddress(const net::NodeAddress& address) { return !address.ip.empty() && address.port > 0; }

bool ValidRemote(const net::RemoteNode& node) {
  // WS at port 9001 with UDP at 9002 passes without TCP; WS alone does not.
  return ValidAddress(node.tcp) || (ValidAddress(node.ws) && ValidAddress(node.udp));
}

bool ValidScreen(const net::ScreenNode& node) {
  return node.fps >= 1 && node.gop >= 1 && !node.bitrate.empty() && !node.resolution.empty();
}

}  // namespace nodes

NodesManager* NodesManager::Instance() {
  static NodesManager instance;
  return &instance;
}

void NodesManager::SetNode(const ConnectionRecord& record) {
  if (record.padCode.empty()) return;
  std::lock_guard<std::mutex> lock(lock_);
  nodes_[record.padCode] = record;
}

bool NodesManager::GetNode(const std::string& padCode, ConnectionRecord& out) {
  std::lock_guard<std::mutex> lock(lock_);
  auto it = nodes_.find(padCode);
  if (it == nodes_.end()) return false;
  out = it->second;
  return true;
}

bool NodesManager::HasNode(const std::string& padCode) {
  std::lock_guard<std::mutex> lock(lock_);
  return nodes_.count(padCode) != 0;
}

void NodesManager::Clear() {
  std::lock_guard<std::mutex> lock(lock_);
  nodes_.clear();
}

std::string NodesManager::GetControlListJson(const std::string& padCode) {
  ConnectionRecord r;
  // Works on a copy, so the lock is not held while the JSON is built.
  if (!GetNode(padCode, r)) return {};
  Json::Value remotes(Json::arrayValue);
  for (const auto& n : r.remoteNodes) {
    if (!nodes::ValidRemote(n)) continue;
    // All three addresses are written, even when only TCP or only the WS and UDP pair made the
    // node valid.
    Json::Value v(Json::objectValue);
    v["tcpIp"] = n.tcp.ip;
    v["tcpPort"] = n.tcp.port;
    v["wsIp"] = n.ws.ip;
    v["wsPort"] = n.ws.port;
    v["udpIp"] = n.udp.ip;
    v["udpPort"] = n.udp.port;
    remotes.append(v);
  }
  Json::Value controls(Json::arrayValue);
  for (const auto& n : r.controlNodes) {
    if (!nodes::ValidAddress(n.address)) continue;
    Json::Value v(Json::objectValue);
    v["tcpIp"] = n.address.ip;
    v["tcpPort"] = n.address.port;
    controls.append(v);
  }
  play::OrderedJson o;
  o.Add("padCode", r.padCode).Add("sessionId", r.sessionId).Add("priority", r.priority);
  o.Add("remoteNodes", remotes).Add("controlNodes", controls);
  std::string text = o.Text();
  // The ordered text may end with a line feed, which is dropped here.
  if (!text.empty() && text.back() == '\n') text.pop_back();
  return text;
}

void NodesManager::ListenToService() {
  // Capturing this is fine for the single instance, which lives until the program exits.
  net::SetConnectNodeSink([this](const net::ConnectNode& node) { SetNode(node); });
}
