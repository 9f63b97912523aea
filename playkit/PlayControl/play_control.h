// Connection data and quality lists of each pad, and the connect of a pad
// through its nodes in the order its priority text and the sync mode give.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "playkit/PlayControl/quality_item.h"
#include "win/types.h"

class VideoDisplay;
class YunPlayer;

enum ConnectType { kConnectOldTcp = 1, kConnectNewTcp = 2, kConnectWebRtc = 3 };

struct NodeAddress {
  std::string ip;
  int port = 0;
  bool Usable() const { return !ip.empty() && port > 0; }
};

struct RemoteNode {
  NodeAddress tcp;
  NodeAddress ws;
  NodeAddress udp;
};

struct ControlInfo {
  std::string padCode;
  std::string sessionId;
  std::string priority;
  std::vector<RemoteNode> remoteNodes;
  std::vector<NodeAddress> controlNodes;

  bool HasTcpRemote() const;
  bool HasWebRtcRemote() const;
  bool PreferWebRtc() const;
  bool OldFirst() const { return !priority.empty() && priority[0] == '2'; }
};

// The connect types Connect tries, in order.
std::vector<int> ConnectOrder(const ControlInfo& info, bool syncMode);

class PlayControl {
 public:
  static PlayControl* Instance();

  void InitControlList(const std::string& json);
  void InitQualityConfig(const std::string& padCode, const std::string& json);

  std::shared_ptr<YunPlayer> Connect(const std::string& padCode, std::int64_t padId, int uType, HWND hwnd,
                                     VideoDisplay* display);
  std::shared_ptr<YunPlayer> ConnectNextCode(const std::string& padCode, std::int64_t padId, HWND hwnd, int type,
                                             VideoDisplay* display);
  bool CanConnectNextBy(const std::string& padCode, int type);
  bool IsNotOldTcpFirst(const std::string& padCode);
  std::string GetPriority(const std::string& padCode);
  std::string GetSessionId(const std::string& padCode);
  // A new session id for a known pad's nodes; false for an unknown pad.
  bool UpdateSessionId(const std::string& padCode, const std::string& sessionId);
  bool HasNodeIp(const std::string& padCode, const std::string& ip, int kind);
  // Null when no list is stored under the pad code.
  const std::vector<QualityItem>* GetQualityList(const std::string& padCode);
  const ControlInfo* Find(const std::string& padCode);

 private:
  bool Attempt(int type, YunPlayer& player, const ControlInfo& info, VideoDisplay* display);
  bool ConnectOldTCP(YunPlayer& player, const ControlInfo& info, VideoDisplay* display);
  bool ConnectNewTCP(YunPlayer& player, const ControlInfo& info, VideoDisplay* display);
  bool ConnectWebRTC(YunPlayer& player, const ControlInfo& info, VideoDisplay* display);
  bool StartOn(YunPlayer& player, int type, const ControlInfo& info, const NodeAddress& node, const NodeAddress* udp,
               VideoDisplay* display);

  std::map<std::string, ControlInfo> controls_;
  std::map<std::string, std::vector<QualityItem>> qualities_;
};
