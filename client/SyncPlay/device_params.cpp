#include "device_params.h"

#include "Log/yx_log.h"
#include "PlayerManager/nodes_manager.h"
#include "SyncPlay/yun_play_manager.h"

namespace sync_play {

const VideoLevel kVideoLevels[2] = {{2, 288, 512, 3, 3, 512, 60, 1, 4, 100, 50},
                                    {2, 144, 256, 3, 3, 128, 60, 2, 4, 100, 50}};

int GroupCount(size_t pads) { return static_cast<int>(pads / kPadsPerGroup + (pads % kPadsPerGroup ? 1 : 0)); }

bool BuildDeviceParams(const std::string& padCode, std::int64_t userId, NodeSource source, bool large, bool visible,
                       std::vector<std::unique_ptr<PlayListener>>& listeners, QvManageParams& out) {
  ConnectionRecord record;
  if (!NodesManager::Instance()->GetNode(padCode, record)) {
    YXLOG_E("%s not find play node", padCode.c_str());
    YunPlayManager::Instance()->OnPadConnectState(padCode, 1, kNoConnectRecord);
    return false;
  }
  out = QvManageParams();
  out.padCode = padCode;
  auto addNode = [&](const net::NodeAddress& address) {
    QvManageNode node;
    node.port = address.port;
    node.userId = userId;
    node.kind = 1;
    node.ip = address.ip;
    node.sessionId = record.sessionId;
    node.padCode = padCode;
    out.nodes.push_back(node);
  };
  if (!record.sessionId.empty()) {
    if (source == NodeSource::kControlNodes) {
      for (const auto& n : record.controlNodes)
        if (nodes::ValidAddress(n.address)) addNode(n.address);
    } else {
      for (const auto& n : record.screenNodes)
        if (nodes::ValidScreen(n)) addNode(n.address);
    }
  }
  if (out.nodes.empty()) {
    YXLOG_E("%s node is not valid", padCode.c_str());
    YunPlayManager::Instance()->OnPadConnectState(padCode, 1, kInvalidConnectRecord);
    return false;
  }
  const int index = large ? 0 : 1;
  listeners.push_back(std::make_unique<PlayListener>());
  QvManagePlayer& p = out.player;
  p.playMode = 1;
  p.levelIndex = index;
  p.visible = visible ? 1 : 0;
  p.codec = kVideoLevels[index].codec;
  p.level = kVideoLevels[index];
  p.levelCount = 1;
  p.levels[0] = kVideoLevels[0];
  p.levels[1] = kVideoLevels[1];
  p.listener = listeners.back().get();
  p.flags = 0;
  return true;
}

std::vector<const char*> CodePointers(const std::vector<std::string>& codes) {
  std::vector<const char*> out;
  out.reserve(codes.size());
  for (const auto& c : codes) out.push_back(c.c_str());
  return out;
}

}  // namespace sync_play
