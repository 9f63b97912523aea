#include "playkit/PlayControl/play_control.h"

#include <json/json.h>

#include "playkit/Play/play_settings.h"
#include "playkit/PlayerManager/yun_player.h"
#include "Util/json_text.h"
#include "playkit/Util/play_services.h"

namespace {

std::string Text(const Json::Value& o, const char* key) {
  const Json::Value& v = o[key];
  return v.isString() ? v.asString() : (v.isNumeric() ? v.asString() : std::string());
}

int Port(const Json::Value& o, const char* key) {
  const Json::Value& v = o[key];
  if (v.isInt()) return v.asInt();
  if (v.isString()) {
    try {
      return std::stoi(v.asString());
    } catch (...) {
      return 0;
    }
  }
  return 0;
}

}  // namespace

bool ControlInfo::HasTcpRemote() const {
  if (sessionId.empty()) return false;
  for (const auto& n : remoteNodes)
    if (n.tcp.Usable()) return true;
  return false;
}

bool ControlInfo::HasWebRtcRemote() const {
  if (sessionId.empty()) return false;
  for (const auto& n : remoteNodes)
    if (n.ws.Usable() && n.udp.Usable()) return true;
  return false;
}

bool ControlInfo::PreferWebRtc() const {
  const auto one = priority.find('1');
  if (priority.empty() || one == std::string::npos) return true;
  const auto zero = priority.find('0');
  return zero != std::string::npos && zero < one;
}

std::vector<int> ConnectOrder(const ControlInfo& info, bool syncMode) {
  if (syncMode) {
    if (info.OldFirst()) return {kConnectOldTcp};
    if (info.HasTcpRemote()) return {kConnectNewTcp, kConnectOldTcp};
    return {kConnectOldTcp};
  }
  if (info.OldFirst())
    return info.PreferWebRtc() ? std::vector<int>{kConnectOldTcp, kConnectWebRtc, kConnectNewTcp}
                               : std::vector<int>{kConnectOldTcp, kConnectNewTcp, kConnectWebRtc};
  return info.PreferWebRtc() ? std::vector<int>{kConnectWebRtc, kConnectNewTcp, kConnectOldTcp}
                             : std::vector<int>{kConnectNewTcp, kConnectWebRtc, kConnectOldTcp};
}

PlayControl* PlayControl::Instance() {
  static PlayControl instance;
  return &instance;
}

void PlayControl::InitControlList(const std::string& json) {
  Json::Value root;
  if (!util::ParseJson(json, root) || !root.isObject()) return;
  try {
    ControlInfo info;
    info.padCode = Text(root, "padCode");
    info.priority = Text(root, "priority");
    info.sessionId = Text(root, "sessionId");
    for (const auto& n : root["controlNodes"])
      if (n.isObject()) info.controlNodes.push_back({Text(n, "tcpIp"), Port(n, "tcpPort")});
    for (const auto& n : root["remoteNodes"]) {
      if (!n.isObject()) continue;
      info.remoteNodes.push_back({{Text(n, "tcpIp"), Port(n, "tcpPort")},
                                  {Text(n, "wsIp"), Port(n, "wsPort")},
                                  {Text(n, "udpIp"), Port(n, "udpPort")}});
    }
    controls_[info.padCode] = std::move(info);
  } catch (const std::exception& e) {
    // The text carries the session id: only the error is logged.
    PLOG_E("control list unreadable: %s", e.what());
  }
}

void PlayControl::InitQualityConfig(const std::string& padCode, const std::string& json) {
  Json::Value root;
  if (!util::ParseJson(json, root) || !root.isArray()) return;
  try {
    std::vector<QualityItem> list;
    for (const auto& q : root) {
      if (!q.isObject()) continue;
      QualityItem item;
      item.pictureQualityName = Text(q, "pictureQualityName");
      item.pictureQualityCode = Text(q, "pictureQualityCode");
      item.frameRate = Port(q, "frameRate");
      item.bitRate = Port(q, "bitRate");
      item.resolutionWidth = Port(q, "resolutionWidth");
      item.resolutionHeight = Port(q, "resolutionHeight");
      list.push_back(std::move(item));
    }
    qualities_.emplace(padCode, std::move(list));
  } catch (const std::exception& e) {
    PLOG_E("%s", e.what());
  }
}

const ControlInfo* PlayControl::Find(const std::string& padCode) {
  auto it = controls_.find(padCode);
  return it == controls_.end() ? nullptr : &it->second;
}

const std::vector<QualityItem>* PlayControl::GetQualityList(const std::string& padCode) {
  auto it = qualities_.find(padCode);
  return it == qualities_.end() ? nullptr : &it->second;
}

std::string PlayControl::GetSessionId(const std::string& padCode) {
  const ControlInfo* info = Find(padCode);
  return info ? info->sessionId : std::string();
}

bool PlayControl::UpdateSessionId(const std::string& padCode, const std::string& sessionId) {
  auto it = controls_.find(padCode);
  if (it == controls_.end()) return false;
  it->second.sessionId = sessionId;
  return true;
}

std::string PlayControl::GetPriority(const std::string& padCode) {
  const ControlInfo* info = Find(padCode);
  return info ? info->priority : std::string();
}

bool PlayControl::IsNotOldTcpFirst(const std::string& padCode) {
  const ControlInfo* info = Find(padCode);
  return info && !info->OldFirst();
}

bool PlayControl::CanConnectNextBy(const std::string& padCode, int type) {
  const ControlInfo* info = Find(padCode);
  if (!info || info->OldFirst()) return false;
  if (info->PreferWebRtc()) return type == kConnectWebRtc && info->HasTcpRemote();
  return type == kConnectNewTcp && info->HasWebRtcRemote();
}

bool PlayControl::HasNodeIp(const std::string& padCode, const std::string& ip, int kind) {
  const ControlInfo* info = Find(padCode);
  if (!info) return false;
  if (kind == 1) {
    for (const auto& n : info->controlNodes)
      if (n.ip == ip) return true;
    return false;
  }
  for (const auto& n : info->remoteNodes)
    if ((kind == 2 ? n.tcp.ip : n.ws.ip) == ip) return true;
  return false;
}

std::shared_ptr<YunPlayer> PlayControl::Connect(const std::string& padCode, std::int64_t padId, int uType, HWND hwnd,
                                                VideoDisplay* display) {
  const ControlInfo* info = Find(padCode);
  if (!info) return nullptr;
  auto player = std::make_shared<YunPlayer>(padCode, padId, uType, hwnd);
  for (int type : ConnectOrder(*info, DataManager::Instance()->syncMode.load()))
    if (Attempt(type, *player, *info, display)) return player;
  return nullptr;
}

std::shared_ptr<YunPlayer> PlayControl::ConnectNextCode(const std::string& padCode, std::int64_t padId, HWND hwnd,
                                                        int type, VideoDisplay* display) {
  PLOG_I("ConnectNextCode");
  const ControlInfo* info = Find(padCode);
  if (!info) return nullptr;
  auto player = std::make_shared<YunPlayer>(padCode, padId, 0, hwnd);
  if (info->OldFirst()) return nullptr;
  if (info->PreferWebRtc()) return ConnectNewTCP(*player, *info, display) ? player : nullptr;
  if (type != kConnectNewTcp) return nullptr;
  return ConnectWebRTC(*player, *info, display) ? player : nullptr;
}

bool PlayControl::Attempt(int type, YunPlayer& player, const ControlInfo& info, VideoDisplay* display) {
  switch (type) {
    case kConnectOldTcp: return ConnectOldTCP(player, info, display);
    case kConnectNewTcp: return ConnectNewTCP(player, info, display);
    default: return ConnectWebRTC(player, info, display);
  }
}

bool PlayControl::StartOn(YunPlayer& player, int type, const ControlInfo& info, const NodeAddress& node,
                          const NodeAddress* udp, VideoDisplay* display) {
  player.connectType = type;
  if (auto* source = player.DataSource()) source->setBusinessType(1);
  player.InitCoreSdk(type);
  player.setDisplay(display);
  if (type == kConnectOldTcp)
    PLOG_I("ConnectOldTCP padcode:%s ip:%s port:%d", info.padCode.c_str(), node.ip.c_str(), node.port);
  if (type == kConnectWebRtc)
    PLOG_I("ConnectWebRTC padcode:%s ip:%s port:%d", info.padCode.c_str(), node.ip.c_str(), node.port);
  player.SetConnectInfo(node.ip.c_str(), node.port & 0xFFFF, info.sessionId.c_str());
  if (udp) {
    PLOG_I("SetWebRTCP2PInfo:%s %d", udp->ip.c_str(), udp->port);
    if (auto* source = player.DataSource()) source->setWebRTCP2PInfo(udp->ip.c_str(), udp->port);
  }
  const int result = player.start();
  if (result == 0) return true;
  PLOG_E("ERROR:%d", result);
  return false;
}

bool PlayControl::ConnectOldTCP(YunPlayer& player, const ControlInfo& info, VideoDisplay* display) {
  if (info.sessionId.empty()) return false;
  for (const auto& node : info.controlNodes)
    if (node.Usable() && StartOn(player, kConnectOldTcp, info, node, nullptr, display)) return true;
  return false;
}

bool PlayControl::ConnectNewTCP(YunPlayer& player, const ControlInfo& info, VideoDisplay* display) {
  if (info.sessionId.empty()) return false;
  for (const auto& node : info.remoteNodes)
    if (node.tcp.Usable() && StartOn(player, kConnectNewTcp, info, node.tcp, nullptr, display)) return true;
  return false;
}

bool PlayControl::ConnectWebRTC(YunPlayer& player, const ControlInfo& info, VideoDisplay* display) {
  if (info.sessionId.empty()) return false;
  for (const auto& node : info.remoteNodes)
    if (node.ws.Usable() && node.udp.Usable() && StartOn(player, kConnectWebRtc, info, node.ws, &node.udp, display))
      return true;
  return false;
}
