#include <gtest/gtest.h>

#include "playkit/Play/play_settings.h"
#include "playkit/Play/play_test_support.h"
#include "playkit/PlayControl/play_control.h"
#include "playkit/PlayerManager/yun_player.h"
#include "qvplay/video_display.h"

namespace {

using namespace playtest;
namespace padsim = zu::padsim;

ControlInfo Info(const std::string& priority, bool tcpRemote = true, bool webRtcRemote = true) {
  ControlInfo info;
  info.sessionId = "s";
  info.priority = priority;
  RemoteNode node;
  if (tcpRemote) node.tcp = {"127.0.0.1", 1};
  if (webRtcRemote) node.ws = {"127.0.0.1", 2}, node.udp = {"127.0.0.1", 3};
  info.remoteNodes.push_back(node);
  return info;
}

TEST(PlayControlOrder, PriorityAndSyncMode) {
  const int O = kConnectOldTcp, N = kConnectNewTcp, W = kConnectWebRtc;
  struct Case {
    std::string priority;
    bool sync;
    bool tcpRemote;
    std::vector<int> order;
  } cases[] = {
      {"2", true, true, {O}},          {"1,0", true, true, {N, O}},       {"1,0", true, false, {O}},
      {"1,0", false, true, {N, W, O}}, {"0,1", false, true, {W, N, O}},   {"", false, true, {W, N, O}},
      {"2", false, true, {O, W, N}},   {"2,1,0", false, true, {O, N, W}},
  };
  for (const auto& c : cases)
    EXPECT_EQ(ConnectOrder(Info(c.priority, c.tcpRemote), c.sync), c.order) << c.priority << " sync " << c.sync;
  // A WebSocket address without a UDP port is no WebRTC node.
  ControlInfo noUdp = Info("0");
  noUdp.remoteNodes[0].udp.port = 0;
  EXPECT_FALSE(noUdp.HasWebRtcRemote());
  EXPECT_TRUE(noUdp.HasTcpRemote());
}

TEST(PlayControlOrder, ListsReplacedAndQueried) {
  auto* control = PlayControl::Instance();
  control->InitControlList(
      "{\"padCode\":\"LPAD\",\"sessionId\":\"a\",\"priority\":\"1\",\"controlNodes\":[{\"tcpIp\":\"10.0.0.1\","
      "\"tcpPort\":9}]}");
  control->InitControlList(
      "{\"padCode\":\"LPAD\",\"sessionId\":\"b\",\"priority\":\"2\",\"remoteNodes\":[{\"tcpIp\":\"10.0.0.2\","
      "\"tcpPort\":9,\"wsIp\":\"10.0.0.3\",\"wsPort\":9}]}");
  control->InitControlList("not json");
  EXPECT_EQ(control->GetSessionId("LPAD"), "b");
  EXPECT_EQ(control->GetPriority("LPAD"), "2");
  EXPECT_FALSE(control->IsNotOldTcpFirst("LPAD"));
  EXPECT_FALSE(control->HasNodeIp("LPAD", "10.0.0.1", 1));
  EXPECT_TRUE(control->HasNodeIp("LPAD", "10.0.0.2", 2));
  EXPECT_TRUE(control->HasNodeIp("LPAD", "10.0.0.3", 3));
  EXPECT_FALSE(control->CanConnectNextBy("LPAD", 2));
  EXPECT_FALSE(control->CanConnectNextBy("nobody", 3));
}

class PlayControlConnect : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(sim_.Start()); }
  padsim::PadPorts Add(const std::string& pad) {
    auto ports = sim_.AddPad({.padCode = pad, .sessionIds = {"sess-" + pad}, .ports = {}});
    EXPECT_TRUE(ports);
    return ports.value_or(padsim::PadPorts{});
  }
  padsim::Simulator sim_;
  VideoDisplayWinBase display_;
};

TEST_F(PlayControlConnect, NextKindTriedWhenOneIsUnreachable) {
  struct Case {
    std::string pad, priority;
    bool sync;
    padsim::ConnectKind unreachable, expected;
  } cases[] = {
      {"CN1", "0,1", false, padsim::ConnectKind::WebRtc, padsim::ConnectKind::NewTcp},
      {"CN2", "1,0", false, padsim::ConnectKind::NewTcp, padsim::ConnectKind::WebRtc},
      {"CN3", "2", false, padsim::ConnectKind::OldTcp, padsim::ConnectKind::WebRtc},
      {"CN4", "1", true, padsim::ConnectKind::NewTcp, padsim::ConnectKind::OldTcp},
  };
  for (const auto& c : cases) {
    const auto ports = Add(c.pad);
    ASSERT_TRUE(sim_.SetReachable(c.pad, c.unreachable, false));
    PlayControl::Instance()->InitControlList(ControlList(ports, c.pad, "sess-" + c.pad, c.priority));
    DataManager::Instance()->syncMode.store(c.sync);
    auto player = PlayControl::Instance()->Connect(c.pad, 1, 0, nullptr, &display_);
    DataManager::Instance()->syncMode.store(false);
    ASSERT_TRUE(player) << c.pad;
    EXPECT_EQ(player->connectType, static_cast<int>(c.expected)) << c.pad;
    ASSERT_TRUE(sim_.WaitForSession(c.pad, true, 5s)) << c.pad;
    EXPECT_EQ(sim_.Session(c.pad).kind, c.expected) << c.pad;
  }
}

TEST_F(PlayControlConnect, EmptySessionIdCallsNoSdk) {
  const auto ports = Add("CE1");
  PlayControl::Instance()->InitControlList(ControlList(ports, "CE1", "", "0"));
  EXPECT_FALSE(PlayControl::Instance()->Connect("CE1", 1, 0, nullptr, &display_));
  EXPECT_FALSE(PlayControl::Instance()->ConnectNextCode("CE1", 1, nullptr, 2, &display_));
  EXPECT_FALSE(PlayControl::Instance()->Connect("unknown pad", 1, 0, nullptr, &display_));
  EXPECT_EQ(sim_.Session("CE1").sessionsStarted, 0);
  EXPECT_TRUE(sim_.Inputs("CE1").empty());
}

}  // namespace
