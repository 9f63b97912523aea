// One session against a simulated pad on loopback.
#include <algorithm>
#include <atomic>
#include <cstdlib>

#include "qvplay/error_codes.h"
#include "sdk_fixture.h"

namespace qvplay::test {
namespace {

bool Near(uint32_t rgb, uint32_t want) {
  for (int shift : {0, 8, 16})
    if (std::abs(static_cast<int>((rgb >> shift) & 0xFF) - static_cast<int>((want >> shift) & 0xFF)) > 16) return false;
  return true;
}

TEST_F(SdkTest, RefusedLoginGivesItsCodeThenAnAcceptedOneShowsThePadScreen) {
  sim_.RefuseLogin(kPad, kErrSessionRefused);
  {
    Client refused;
    refused.Configure(ports_, 2, kPad, kSession);
    ASSERT_EQ(refused.player.start(), 0);  // the node answers; the login is refused afterwards
    ASSERT_TRUE(refused.WaitDisconnected());
    EXPECT_EQ(refused.FirstDisconnect(), kErrSessionRefused);
    EXPECT_EQ(refused.listener.seen.connected, 0);
  }
  sim_.RefuseLogin(kPad, 0);
  Client client;
  client.Configure(ports_, 2, kPad, kSession);
  ASSERT_EQ(client.player.start(), 0);
  ASSERT_TRUE(client.WaitConnected());
  ASSERT_TRUE(client.WaitFrames(1));
  std::lock_guard lock(client.events.Mutex());
  EXPECT_EQ(client.display.width, 720);
  EXPECT_EQ(client.display.height, 1280);
  EXPECT_TRUE(Near(client.display.topLeftArea, padsim::kStatusBarColour)) << std::hex << client.display.topLeftArea;
  EXPECT_TRUE(client.source.isOnline());
  EXPECT_FALSE(client.listener.seen.onCallerThread);
}

TEST_F(SdkTest, BothCodecsDecodeToThePadScreen) {
  for (int codec : {2, 10}) {
    const std::vector<VideoLevel> levels = {{codec, 360, 640, 20, 15, 2048, 60, 1, 1, 100, 50}};
    Client client;
    client.Configure(ports_, 2, kPad, kSession, levels);
    ASSERT_EQ(client.player.start(), 0) << "codec " << codec;
    ASSERT_TRUE(client.WaitFrames(2)) << "codec " << codec;
    EXPECT_EQ(sim_.Session(kPad).level.codec, codec);
    std::lock_guard lock(client.events.Mutex());
    EXPECT_EQ(client.display.width, 360) << "codec " << codec;
    EXPECT_TRUE(Near(client.display.topLeftArea, padsim::kStatusBarColour)) << "codec " << codec;
  }
}

TEST_F(SdkTest, EveryConnectKindReachesThePadAndAnUnreachableOneFailsStart) {
  for (int kind : {1, 2, 3}) {
    Client client;
    client.Configure(ports_, kind, kPad, kSession);
    ASSERT_EQ(client.player.start(), 0) << "kind " << kind;
    ASSERT_TRUE(client.WaitFrames(1)) << "kind " << kind;
    EXPECT_EQ(static_cast<int>(sim_.Session(kPad).kind), kind);
    client.player.stop();
    ASSERT_TRUE(sim_.WaitForSession(kPad, false, 5s));
  }
  for (auto kind : {padsim::ConnectKind::OldTcp, padsim::ConnectKind::WebRtc}) {
    sim_.SetReachable(kPad, kind, false);
    Client client;
    client.Configure(ports_, static_cast<int>(kind), kPad, kSession);
    EXPECT_EQ(client.player.start(), kErrConnectFailed);
  }
}

TEST_F(SdkTest, InputReachesThePadAndPadEventsReachTheListener) {
  Client client;
  client.Configure(ports_, 3, kPad, kSession);
  ASSERT_EQ(client.player.start(), 0);
  ASSERT_TRUE(client.WaitConnected());

  const int x[] = {100, 300}, y[] = {200, 400};
  const float pressure[] = {0.5f, 1.0f};
  ASSERT_EQ(client.source.sendTouchEvent(0, 2, x, y, pressure), 0);
  ASSERT_EQ(client.source.sendKeyEvent(1, 30), 0);
  ASSERT_EQ(client.source.sendInputString("héllo", -1), 0);
  ASSERT_EQ(client.source.copyToRemote("to the pad", 10), 0);
  ASSERT_EQ(client.source.sendInputAccelerometer(0.5f, -1.f, 9.8f), 0);
  ASSERT_EQ(client.source.sendInputLocation(116.4f, 39.9f, 50, 5, 0, 0, 0, 0, nullptr), 0);
  ASSERT_EQ(client.source.sendSdkInformation(R"({"sdkVersion":"","sdkPlatform": 4,"playMode": 0,"clientInfo":""})"), 0);
  const char aac[] = {static_cast<char>(0xFF), static_cast<char>(0xF1), 0x50, static_cast<char>(0x80)};
  ASSERT_EQ(client.source.sendAudio(1, aac, sizeof aac), 0);

  using padsim::InputKind;
  auto touch = sim_.WaitForInput(kPad, InputKind::Touch, 5s);
  ASSERT_TRUE(touch);
  ASSERT_EQ(touch->points.size(), 2u);
  EXPECT_EQ(touch->points[0].x, 100);
  EXPECT_EQ(touch->points[0].y, 200);
  EXPECT_FLOAT_EQ(touch->points[1].pressure, 1.0f);
  auto key = sim_.WaitForInput(kPad, InputKind::Key, 5s);
  ASSERT_TRUE(key);
  EXPECT_EQ(key->action, 1);
  EXPECT_EQ(key->code, 30);
  auto text = sim_.WaitForInput(kPad, InputKind::Text, 5s);
  ASSERT_TRUE(text);
  EXPECT_EQ(text->text, "héllo");
  auto clip = sim_.WaitForInput(kPad, InputKind::Clipboard, 5s);
  ASSERT_TRUE(clip);
  EXPECT_EQ(clip->text, "to the pad");
  auto acc = sim_.WaitForInput(kPad, InputKind::Accelerometer, 5s);
  ASSERT_TRUE(acc);
  EXPECT_DOUBLE_EQ(acc->values.at(2), 9.8f);
  ASSERT_TRUE(sim_.WaitForInput(kPad, InputKind::Location, 5s));
  ASSERT_TRUE(sim_.WaitForInput(kPad, InputKind::SdkInformation, 5s));
  auto audio = sim_.WaitForInput(kPad, InputKind::Audio, 5s);
  ASSERT_TRUE(audio);
  EXPECT_EQ(audio->dataSize, sizeof aac);
  // The pad answers the clipboard copy by itself.
  ASSERT_TRUE(
      client.events.WaitFor([&] { return client.listener.seen.fromPad == std::vector<std::string>{"copyResult:0"}; }));
  client.events.Record([&] { client.listener.seen.fromPad.clear(); });

  ASSERT_TRUE(sim_.SendControlRequest(kPad, 1));
  ASSERT_TRUE(sim_.SendControlAuthChange(kPad, 2));
  ASSERT_TRUE(sim_.SendControlTime(kPad, 120));
  ASSERT_TRUE(sim_.SendCopyResult(kPad, 196708));
  ASSERT_TRUE(sim_.SendCursor(kPad, 32767));
  ASSERT_TRUE(sim_.SendCursor(kPad, 32764));
  ASSERT_TRUE(sim_.SendSensorRequest(kPad, 199, 1, 640, 480));
  ASSERT_TRUE(sim_.SendSensorRequest(kPad, 211, 1));
  ASSERT_TRUE(sim_.SendTransparentMessage(kPad, 7, "payload", "binder"));
  ASSERT_TRUE(sim_.SendClipboard(kPad, "clipboardChanged", "from the pad"));
  const std::vector<std::string> expected = {"controlRequest:1",     "controlAuth:2", "controlTime:120",
                                             "copyResult:196708",    "cursor:32767",  "cursor:32764",
                                             "camera:199,1,640,480", "sensor:211,1",  "transparent:7,payload,binder"};
  ASSERT_TRUE(client.events.WaitFor([&] {
    return client.listener.seen.fromPad.size() >= expected.size() && !client.listener.seen.clipboardJson.empty();
  }));
  std::lock_guard lock(client.events.Mutex());
  EXPECT_EQ(client.listener.seen.fromPad, expected);
  EXPECT_NE(client.listener.seen.clipboardJson.find("from the pad"), std::string::npos);
  EXPECT_NE(client.listener.seen.clipboardJson.find("clipboardChanged"), std::string::npos);
  EXPECT_EQ(client.source.currentControlMode(), 2);
  EXPECT_FALSE(client.listener.seen.onCallerThread);
}

TEST_F(SdkTest, DelayComesFromPingsAndLateAnswersShowIt) {
  sim_.DelayPings(kPad, 150ms);
  Client client;
  client.Configure(ports_, 2, kPad, kSession);
  ASSERT_EQ(client.player.start(), 0);
  ASSERT_TRUE(client.events.WaitFor([&] { return !client.listener.seen.delays.empty(); }));
  std::lock_guard lock(client.events.Mutex());
  EXPECT_GE(client.listener.seen.delays.front(), 150);
}

TEST_F(SdkTest, LevelChangeAndRotationChangeTheFrame) {
  const std::vector<VideoLevel> levels = {{2, 720, 1280, 20, 15, 4096, 60, 1, 1, 100, 50},
                                          {2, 360, 640, 20, 15, 1024, 60, 1, 2, 100, 50}};
  Client client;
  client.Configure(ports_, 1, kPad, kSession, levels);
  ASSERT_EQ(client.player.start(), 0);
  ASSERT_TRUE(client.WaitFrames(1));
  ASSERT_EQ(client.source.setVideoLevel(2), 0);
  EXPECT_EQ(client.source.getVideoLevel(), 2);
  ASSERT_TRUE(client.events.WaitFor([&] { return client.display.width == 360 && client.display.height == 640; }));

  ASSERT_TRUE(sim_.SendRotation(kPad, 1));
  ASSERT_TRUE(client.events.WaitFor([&] { return client.display.rotations == std::vector<int>{1}; }));
  ASSERT_TRUE(client.events.WaitFor([&] { return client.display.width == 640 && client.display.height == 360; }));
}

TEST_F(SdkTest, DroppedConnectionReconnectsWhenReconnectable) {
  Client client;
  client.Configure(ports_, 2, kPad, kSession);
  client.source.setReconnectable(true);
  ASSERT_EQ(client.player.start(), 0);
  ASSERT_TRUE(client.WaitFrames(1));
  sim_.Drop(kPad);
  ASSERT_TRUE(client.WaitConnected(2));
  {
    std::lock_guard lock(client.events.Mutex());
    EXPECT_EQ(client.listener.seen.reconnecting, std::vector<int>{1});
    EXPECT_TRUE(client.listener.seen.disconnected.empty());
  }
  const int before = [&] {
    std::lock_guard l(client.events.Mutex());
    return client.display.frames;
  }();
  ASSERT_TRUE(client.WaitFrames(before + 1));

  // A refusal while reconnecting ends the session with the refusal's code, without more attempts.
  sim_.RefuseLogin(kPad, kErrPadExpired);
  sim_.Drop(kPad);
  ASSERT_TRUE(client.WaitDisconnected());
  std::lock_guard lock(client.events.Mutex());
  EXPECT_EQ(client.listener.seen.disconnected, std::vector<int>{kErrPadExpired});
  EXPECT_EQ(client.listener.seen.reconnecting, (std::vector<int>{1, 1}));
}

TEST_F(SdkTest, SessionEndsWithTheCodeOfItsCondition) {
  struct Case {
    const char* what;
    std::function<void(padsim::Simulator&)> cause;
    bool reconnectable;
    int code;
  };
  const std::vector<Case> cases = {
      {"network loss without reconnection", [](auto& sim) { sim.Drop(kPad); }, false, kErrNetworkLost},
      {"taken over by another client", [](auto& sim) { sim.SendDisconnect(kPad, kErrTakenOver); }, true, kErrTakenOver},
      {"pad expired", [](auto& sim) { sim.SendDisconnect(kPad, kErrPadExpired); }, true, kErrPadExpired},
  };
  for (const Case& c : cases) {
    Client client;
    client.Configure(ports_, 2, kPad, kSession);
    client.source.setReconnectable(c.reconnectable);
    ASSERT_EQ(client.player.start(), 0) << c.what;
    ASSERT_TRUE(client.WaitConnected()) << c.what;
    c.cause(sim_);
    ASSERT_TRUE(client.WaitDisconnected()) << c.what;
    EXPECT_EQ(client.FirstDisconnect(), c.code) << c.what;
    std::lock_guard lock(client.events.Mutex());
    EXPECT_TRUE(client.listener.seen.reconnecting.empty()) << c.what;
  }
}

TEST_F(SdkTest, UnknownSessionIdIsRefusedAndAStalledPadTimesOutTheHandshake) {
  Client wrong;
  wrong.Configure(ports_, 2, kPad, "not-a-session");
  ASSERT_EQ(wrong.player.start(), 0);
  ASSERT_TRUE(wrong.WaitDisconnected());
  EXPECT_EQ(wrong.FirstDisconnect(), kErrSessionRefused);

  sim_.Stall(kPad, true);
  Client stalled;
  stalled.Configure(ports_, 2, kPad, kSession);
  ASSERT_EQ(stalled.player.start(), 0);
  ASSERT_TRUE(stalled.WaitDisconnected(15s));
  EXPECT_EQ(stalled.FirstDisconnect(), kErrHandshakeTimeout);
}

TEST_F(SdkTest, BadFramesEndTheSessionCleanlyWithALogLine) {
  struct Case {
    padsim::BadFrame frame;
    int code;
  };
  const std::vector<Case> cases = {
      {padsim::BadFrame::LengthBeyondLimit, kErrFrameTooLong},
      {padsim::BadFrame::UnknownType, kErrUnknownMessage},
      {padsim::BadFrame::Truncated, kErrNetworkLost},
      {padsim::BadFrame::Undecodable, kErrVideoRejected},
  };
  for (const Case& c : cases) {
    Client client;
    client.Configure(ports_, 2, kPad, kSession);
    ASSERT_EQ(client.player.start(), 0);
    ASSERT_TRUE(client.WaitFrames(1));
    ASSERT_TRUE(sim_.SendBadFrame(kPad, c.frame));
    ASSERT_TRUE(client.WaitDisconnected()) << static_cast<int>(c.frame);
    EXPECT_EQ(client.FirstDisconnect(), c.code) << static_cast<int>(c.frame);
    EXPECT_FALSE(client.source.isOnline());
    EXPECT_EQ(client.source.sendKeyEvent(1, 30), -1);
  }
  const std::string log = LogText();
  EXPECT_NE(log.find("session ended with code 131073"), std::string::npos);
  EXPECT_NE(log.find("the decoder rejected the video"), std::string::npos);
}

// Listener that is slow on purpose and notes any callback that comes after stop() returned.
class SlowListener : public RecordingListener {
 public:
  using RecordingListener::RecordingListener;
  std::atomic<bool> stopped{false};
  std::atomic<int> late{0};
  std::atomic<int> calls{0};
  void onDelayInfo(const char*) override { Slow(); }
  void onConnected() override {
    Slow();
    RecordingListener::onConnected();
  }

 private:
  void Slow() {
    ++calls;
    std::this_thread::sleep_for(20ms);
    if (stopped) ++late;
  }
};

class SlowDisplay : public RecordingDisplay {
 public:
  using RecordingDisplay::RecordingDisplay;
  SlowListener* listener = nullptr;
  void onFrameRendered() override {
    std::this_thread::sleep_for(5ms);
    if (listener->stopped) ++listener->late;
    RecordingDisplay::onFrameRendered();
  }
};

TEST_F(SdkTest, StopAndDestructionWaitForCallbacksInFlightAndNoneComesAfter) {
  for (int round = 0; round < 6; ++round) {
    const bool destroy = round % 2 == 1;  // odd rounds end by destroying the player and its source
    Events events;
    SlowListener listener(events);
    SlowDisplay display(events);
    display.listener = &listener;
    auto player = std::make_unique<QvPlayer>();
    auto source = std::make_unique<QvDataSourceWebrtc>(player->getId(), &listener);
    player->setDataSource(source.get());
    player->setDisplay(&display);
    source->setPlayParams("", 2, 720, 1280, 20, 10, 4096, 60, 1, -1, 3, 2, 0);
    source->setLoginParams("127.0.0.1", static_cast<unsigned short>(ports_.newTcp), 42, kSession, kPad, 1);
    ASSERT_EQ(player->start(), 0);
    ASSERT_TRUE(events.WaitFor([&] { return display.frames >= 2 + round; }));
    if (destroy) {
      source.reset();
      player.reset();
    } else {
      player->stop();
      EXPECT_FALSE(source->isOnline());
    }
    listener.stopped = true;
    const int callsAtStop = listener.calls;
    std::this_thread::sleep_for(50ms);  // a late callback would land here
    EXPECT_EQ(listener.late, 0) << "round " << round;
    EXPECT_EQ(listener.calls, callsAtStop) << "round " << round;
  }
}

// stop() from inside a callback ends the session without waiting for itself.
class StopInCallback : public RecordingListener {
 public:
  using RecordingListener::RecordingListener;
  QvPlayer* player = nullptr;
  void onConnected() override {
    player->stop();
    RecordingListener::onConnected();
  }
};

TEST_F(SdkTest, StopFromACallbackDoesNotBlock) {
  Events events;
  StopInCallback listener(events);
  QvPlayer player;
  QvDataSourceWebrtc source(player.getId(), &listener);
  listener.player = &player;
  player.setDataSource(&source);
  source.setPlayParams("", 2, 720, 1280, 20, 10, 4096, 60, 1, -1, 3, 2, 0);
  source.setLoginParams("127.0.0.1", static_cast<unsigned short>(ports_.newTcp), 42, kSession, kPad, 1);
  ASSERT_EQ(player.start(), 0);
  ASSERT_TRUE(events.WaitFor([&] { return listener.seen.connected == 1; }));
  ASSERT_TRUE(sim_.WaitForSession(kPad, false, 5s));
  EXPECT_FALSE(source.isOnline());
}

}  // namespace
}  // namespace qvplay::test
