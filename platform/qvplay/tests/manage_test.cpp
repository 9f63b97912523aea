// The group manager with many simulated pads.
#include "qvplay/manage.h"

#include <map>

#include "sdk_fixture.h"

namespace qvplay::test {
namespace {

constexpr VideoLevel kGroupLevels[2] = {{2, 288, 512, 3, 3, 512, 60, 1, 4, 100, 50},
                                        {2, 144, 256, 3, 3, 128, 60, 2, 4, 100, 50}};

struct PadSeen {
  int connected = 0;
  int frames = 0;
  int width = 0, height = 0;
  std::vector<int> errors;
};

class GroupListener : public QvManageListener {
 public:
  Events events;
  std::map<std::string, PadSeen> pads;  // under events.Mutex()

  void onFrame(const char* pad, const uint8_t* data, int length, int width, int height) override {
    const bool whole = data && length == width * height * 4;
    events.Record([&] {
      auto& p = pads[pad];
      if (whole) ++p.frames;
      p.width = width;
      p.height = height;
    });
  }
  void onConnected(const char* pad) override {
    events.Record([&] { ++pads[pad].connected; });
  }
  void onError(const char* pad, int code) override {
    events.Record([&] { pads[pad].errors.push_back(code); });
  }
};

std::string PadName(int i) {
  char name[16];
  std::snprintf(name, sizeof name, "G%03d", i);
  return name;
}

TEST(GroupManager, SixtyPadsInTwoGroupsStreamOnlyWhenVisibleAndTakeGroupInput) {
  padsim::Simulator sim;
  ASSERT_TRUE(sim.Start());
  constexpr int kPads = 60;
  std::vector<QvManageParams> devices;
  for (int i = 1; i <= kPads; ++i) {
    const std::string pad = PadName(i);
    auto ports = sim.AddPad({.padCode = pad, .sessionIds = {"s-" + pad}, .ports = {}});
    ASSERT_TRUE(ports);
    QvManageParams d;
    d.padCode = pad;
    d.player.levelIndex = 1;
    d.player.visible = i <= 4 ? 1 : 0;
    d.player.level = kGroupLevels[1];
    d.player.codec = kGroupLevels[1].codec;
    d.player.levels[0] = kGroupLevels[0];
    d.player.levels[1] = kGroupLevels[1];
    if (i == 2) {
      // A node that refuses comes first (closed below, once no other listener can take its port).
      d.nodes.push_back(
          {.port = ports->newTcp, .userId = 42, .kind = 2, .ip = "127.0.0.1", .sessionId = "s-" + pad, .padCode = pad});
    }
    d.nodes.push_back(
        {.port = ports->oldTcp, .userId = 42, .kind = 1, .ip = "127.0.0.1", .sessionId = "s-" + pad, .padCode = pad});
    devices.push_back(std::move(d));
  }

  sim.SetReachable(PadName(2), padsim::ConnectKind::NewTcp, false);

  GroupListener listener;
  QvCoreSDKManage manage(&listener, (kPads + 49) / 50);
  manage.setControlPadCode(PadName(kPads).c_str());
  ASSERT_EQ(manage.addDevices(devices.data(), kPads), kPads);
  const std::vector<std::string> visibleNames = {PadName(1), PadName(2), PadName(3), PadName(4)};
  std::vector<const char*> visible;
  for (auto& n : visibleNames) visible.push_back(n.c_str());
  manage.controlPlay(visible.data(), 4, 1);
  manage.updateVisiblePad(visible.data(), 4, 200);
  manage.setDevicesVideoLevel(visible.data(), 4, 2);

  const auto notConnected = [&] {
    std::string missing;
    for (int i = 1; i <= kPads; ++i) {
      const PadSeen& seen = listener.pads[PadName(i)];
      if (seen.connected == 0)
        missing += PadName(i) + (seen.errors.empty() ? "" : "!" + std::to_string(seen.errors[0])) + " ";
    }
    return missing;
  };
  ASSERT_TRUE(listener.events.WaitFor([&] { return notConnected().empty(); }, 20s)) << [&] {
    std::lock_guard lock(listener.events.Mutex());
    return notConnected();
  }();
  ASSERT_TRUE(listener.events.WaitFor([&] {
    for (auto& name : visibleNames)
      if (listener.pads[name].frames < 2) return false;
    return true;
  }));
  {
    std::lock_guard lock(listener.events.Mutex());
    EXPECT_EQ(listener.pads[PadName(1)].width, 144);
    EXPECT_EQ(listener.pads[PadName(1)].height, 256);
    for (int i = 5; i <= kPads; ++i) {
      EXPECT_EQ(listener.pads[PadName(i)].frames, 0) << PadName(i);
      EXPECT_TRUE(listener.pads[PadName(i)].errors.empty()) << PadName(i);
    }
  }
  for (int i = 5; i <= kPads; ++i) EXPECT_EQ(sim.Session(PadName(i)).framesSent, 0) << PadName(i);

  // A touch of the main window reaches every pad but the control pad.
  const int x[4] = {144, -1, -1, -1}, y[4] = {256, -1, -1, -1};
  const float pressure[4] = {};
  ASSERT_EQ(manage.sendClientTouchevent(0, 1, x, y, pressure, 288, 512, 0), 0);
  for (int i = 1; i < kPads; ++i) {
    auto touch = sim.WaitForInput(PadName(i), padsim::InputKind::Touch, 5s);
    ASSERT_TRUE(touch) << PadName(i);
    ASSERT_EQ(touch->points.size(), 1u);
  }
  ASSERT_EQ(manage.sendKeyevent(3, 158), 0);
  ASSERT_TRUE(sim.WaitForInput(PadName(kPads - 1), padsim::InputKind::Key, 5s));
  EXPECT_TRUE(sim.Inputs(PadName(kPads)).empty());

  // Another pad comes into view.
  const char* next[] = {"G010"};
  manage.updateVisiblePad(next, 1, 0);
  ASSERT_TRUE(listener.events.WaitFor([&] { return listener.pads["G010"].frames >= 1; }));

  QvCoreSDK* one = manage.getSdkbyPadcode("G020");
  ASSERT_NE(one, nullptr);
  EXPECT_TRUE(one->isOnline());
  ASSERT_EQ(one->copyToRemote("only G020", -1), 0);
  auto clip = sim.WaitForInput("G020", padsim::InputKind::Clipboard, 5s);
  ASSERT_TRUE(clip);
  EXPECT_EQ(clip->text, "only G020");
  EXPECT_EQ(manage.getSdkbyPadcode("unknown"), nullptr);

  EXPECT_EQ(manage.stopAllDevices(), 0);
  for (int i = 1; i <= kPads; ++i) EXPECT_TRUE(sim.WaitForSession(PadName(i), false, 5s)) << PadName(i);
}

}  // namespace
}  // namespace qvplay::test
