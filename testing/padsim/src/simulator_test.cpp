/*
 * Checks the simulator from outside by talking to its pads over real sockets. A test scripts the
 * pad through calls on the Simulator, acts as the client through TestClient, and compares the
 * messages that come back with what the simulator reports about its sessions and inputs. Reading
 * with NextOf discards messages of other types, so the tests read in the order in which the pad
 * sends. Where the first message after a login matters, the client logs in with its video held,
 * since frames would otherwise mix with the answers.
 */
#include "padsim/simulator.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "encoder.h"
#include "test_client.h"
#include "wait_until.h"
#include "wire.h"

namespace zu::padsim {
namespace {

using std::chrono::milliseconds;
using test::Level;
using test::TestClient;

// The simulator's own waits stretch kWait by the build's deadline factor; the test client's reads take
// it stretched.
constexpr auto kWait = milliseconds(5000);
// Giving this to WaitForInput or WaitForSession would stretch the time twice, and giving kWait to
// the client would not stretch it at all.
constexpr auto kClientWait = zu::testkit::Deadline(kWait);

// The first video frame of this size; frames of the size before it may come first.
std::optional<test::Message> FrameOfSize(TestClient& client, int width, int height) {
  // The deadline is checked between frames only, and each NextOf may wait kClientWait itself, so
  // the longest wait is close to twice that.
  const auto deadline = std::chrono::steady_clock::now() + kClientWait;
  while (std::chrono::steady_clock::now() < deadline) {
    // Messages of other types met on the way are lost, so a rotation or pong that a test needs has
    // to be read before this call.
    auto frame = client.NextOf(wire::kVideoFrame, kClientWait);
    if (!frame) break;
    const auto video = test::ParseVideoFrame(*frame);
    if (video.width == width && video.height == height) return frame;
  }
  return std::nullopt;
}

// gtest builds a new fixture for each test, so scripted refusals, stalls and session counts do not
// carry over from one test to the next.
class SimulatorTest : public testing::Test {
 protected:
  // A fatal failure here makes gtest skip the test body, so the tests can use ports without
  // checking it.
  void SetUp() override {
    ASSERT_TRUE(sim.Start());
    // The second member holds the sessions the pad accepts: s1 logs in here and s2 is refused,
    // while the pads of the load test leave it empty and accept the session "any".
    auto p = sim.AddPad({"ZU01", {"s1"}, {}});
    ASSERT_TRUE(p);
    ports = *p;
  }
  // Returns null both when the connection fails and when the login is refused, so a caller has one
  // pointer to check. Resetting the client closes its socket.
  std::unique_ptr<TestClient> LoggedIn(ConnectKind kind = ConnectKind::OldTcp,
                                       const std::array<int32_t, 11>& level = Level(2, 720, 1280, 20, 2048)) {
    auto client = TestClient::Connect(sim.Host(), ports, kind, "ZU01");
    if (client && client->Login("s1", "ZU01", level) != 0) client.reset();
    return client;
  }

  // Outlives the clients, which are locals of the test bodies, so their sockets are closed before
  // the simulator is destroyed.
  Simulator sim;
  PadPorts ports;
};

// The client dies at the end of each pass, so the next kind logs in to the same pad on a new
// connection. The frame number must be 1 each time, which shows that numbering starts again with
// the session.
TEST_F(SimulatorTest, EachKindLogsInAndStreamsKeyFrameFirstAtTheLevelSize) {
  for (ConnectKind kind : {ConnectKind::OldTcp, ConnectKind::NewTcp, ConnectKind::WebRtc}) {
    SCOPED_TRACE(static_cast<int>(kind));
    auto client = LoggedIn(kind, Level(2, 288, 512, 10, 512));
    ASSERT_TRUE(client);
    auto frame = client->NextOf(wire::kVideoFrame, kClientWait);
    ASSERT_TRUE(frame);
    const auto video = test::ParseVideoFrame(*frame);
    EXPECT_EQ(video.codec, 2);
    // Bit 0 of the flags marks a key frame, the only kind a decoder can start from.
    EXPECT_EQ(video.flags & 1, 1);
    EXPECT_EQ(video.width, 288);
    EXPECT_EQ(video.height, 512);
    EXPECT_EQ(video.number, 1u);
    test::TestDecoder decoder(2);
    ASSERT_TRUE(decoder.Decode(video.data, video.size));
    EXPECT_EQ(decoder.Width(), 288);
    // Samples half way down the status bar and 8 pixels from the right edge of the 288. Near
    // allows for what encoding and colour conversion change.
    EXPECT_TRUE(test::Near(decoder.Pixel(280, 512 / kStatusBarHeightDivisor / 2), kStatusBarColour));
    const auto session = sim.Session("ZU01");
    EXPECT_TRUE(session.loggedIn);
    EXPECT_EQ(session.kind, kind);
    // 7 is the user id that TestClient::Login puts in its login message.
    EXPECT_EQ(session.userId, 7);
    EXPECT_EQ(session.level.width, 288);
  }
}

// A refused client must get its code first and see the connection close afterwards, and none of
// the refusals may count as a started session.
TEST_F(SimulatorTest, LoginRefusals) {
  // Only the first case meets this script, because the end of each pass clears it. That case names
  // a valid session and pad, so its code can come from nowhere else.
  sim.RefuseLogin("ZU01", 0x30008);
  const struct {
    const char* name;
    std::string session, pad;
    int code;
  } cases[] = {
      {"scripted", "s1", "ZU01", 0x30008},
      {"unknown session", "s2", "ZU01", wire::kCodeSessionRefused},
      {"empty session", "", "ZU01", wire::kCodeSessionRefused},
      {"other pad", "s1", "ZU02", wire::kCodeNotServedHere},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The connection goes to ZU01's port in every case; for "other pad" only the login message
    // names ZU02.
    auto client = TestClient::Connect(sim.Host(), ports, ConnectKind::NewTcp, "ZU01");
    ASSERT_TRUE(client);
    EXPECT_EQ(client->Login(c.session, c.pad), c.code);
    EXPECT_TRUE(client->WaitClosed(kClientWait));
    sim.RefuseLogin("ZU01", 0);
  }
  EXPECT_EQ(sim.Session("ZU01").sessionsStarted, 0);
}

// The hellos are written by hand because TestClient::Login fills in the matching kind and the
// current version by itself.
TEST_F(SimulatorTest, HelloOfAnotherKindOrOldVersionIsRefused) {
  auto client = TestClient::Connect(sim.Host(), ports, ConnectKind::OldTcp, "ZU01");
  wire::Writer hello;
  // The second field is the version and the third the kind, in the order Login writes them. Kind 2
  // does not belong to the old TCP port this client connected to.
  hello.U32(wire::kHelloMagic).U16(1).U8(2).U8(4).Str("").U16(0);
  client->Send(wire::kHello, hello);
  auto ack = client->NextOf(wire::kHelloAck, kClientWait);
  ASSERT_TRUE(ack);
  EXPECT_EQ(ack->Read().I32(), wire::kCodeNotServedHere);

  client = TestClient::Connect(sim.Host(), ports, ConnectKind::OldTcp, "ZU01");
  wire::Writer old;
  // Here the kind is 1 and the version 0, so it is the version that gets refused.
  old.U32(wire::kHelloMagic).U16(0).U8(1).U8(4).Str("").U16(0);
  client->Send(wire::kHello, old);
  ack = client->NextOf(wire::kHelloAck, kClientWait);
  ASSERT_TRUE(ack);
  EXPECT_EQ(ack->Read().I32(), wire::kCodeVersionTooLow);
}

// The six messages travel on one connection, so the indices below follow the order of sending. The
// clipboard goes last because it is the one that is answered: once it has been recorded, the five
// before it have been handled too.
TEST_F(SimulatorTest, InputsAreRecordedAndAnswered) {
  auto client = LoggedIn();
  ASSERT_TRUE(client);
  wire::Writer key, touch, text, clip, accel, video;
  key.I32(1).I32(30);
  client->Send(wire::kKey, key);
  // After the leading 0 come 360 and 640, which the record keeps in values, then the number of
  // points, 2, in one byte, and x, y and pressure for each point.
  touch.I32(0).I32(360).I32(640).U8(2).I32(100).I32(200).F32(0.75f).I32(300).I32(400).F32(1.0f);
  client->Send(wire::kTouch, touch);
  text.Str("你好");
  client->Send(wire::kText, text);
  accel.F32(0.5f).F32(-1).F32(9.8f);
  client->Send(wire::kAccelerometer, accel);
  // The number 2 becomes the record's code, and of the data after it the test checks the size, 4
  // bytes.
  video.I32(2).U32(0xDEADBEEF);
  client->Send(wire::kVideoIn, video);
  clip.Str("copied");
  client->Send(wire::kClipboard, clip);
  auto result = client->NextOf(wire::kCopyResult, kClientWait);
  ASSERT_TRUE(result);
  EXPECT_EQ(result->Read().I32(), 0);

  ASSERT_TRUE(sim.WaitForInput("ZU01", InputKind::Clipboard, kWait));
  const auto inputs = sim.Inputs("ZU01");
  ASSERT_EQ(inputs.size(), 6u);
  EXPECT_EQ(inputs[0].kind, InputKind::Key);
  EXPECT_EQ(inputs[0].action, 1);
  EXPECT_EQ(inputs[0].code, 30);
  ASSERT_EQ(inputs[1].points.size(), 2u);
  EXPECT_EQ(inputs[1].points[1].x, 300);
  EXPECT_EQ(inputs[1].points[1].y, 400);
  EXPECT_FLOAT_EQ(inputs[1].points[0].pressure, 0.75f);
  EXPECT_EQ(inputs[1].values, (std::vector<double>{360, 640}));
  EXPECT_EQ(inputs[2].text, "你好");
  EXPECT_DOUBLE_EQ(inputs[3].values[1], -1);
  EXPECT_EQ(inputs[4].code, 2);
  EXPECT_EQ(inputs[4].dataSize, 4u);
  EXPECT_EQ(inputs[5].text, "copied");
  EXPECT_LE(inputs[0].timeUs, inputs[5].timeUs);
  // The JSON of a touch has no code, text or dataSize. The time differs on each run and is
  // therefore taken from the record itself.
  EXPECT_EQ(InputToJson("ZU01", inputs[1]),
            R"({"action":0,"kind":"touch","pad":"ZU01","points":[{"pressure":0.75,"x":100,"y":200},)"
            R"({"pressure":1.0,"x":300,"y":400}],"timeUs":)" +
                std::to_string(inputs[1].timeUs) + R"(,"values":[360.0,640.0]})");
}

// Both changes happen in a running session, so frames of the former size may still be under way;
// FrameOfSize passes over them.
TEST_F(SimulatorTest, LevelChangeAndRotationChangeTheFrameSize) {
  auto client = LoggedIn(ConnectKind::OldTcp, Level(2, 144, 256, 20, 256));
  ASSERT_TRUE(client);
  ASSERT_TRUE(client->NextOf(wire::kVideoFrame, kClientWait));
  wire::Writer level;
  // The last argument of Level is the level's number, 2, which the session has to report after the
  // change.
  for (int32_t v : Level(2, 288, 512, 20, 512, 2)) level.I32(v);
  level.U8(0);
  client->Send(wire::kSetVideoLevel, level);
  auto frame = FrameOfSize(*client, 288, 512);
  ASSERT_TRUE(frame);
  // Frames of the former size cannot serve as references for the new one, so the first frame after
  // the change has to be a key frame.
  EXPECT_EQ(test::ParseVideoFrame(*frame).flags & 1, 1);
  EXPECT_EQ(sim.Session("ZU01").level.level, 2);

  ASSERT_TRUE(sim.SendRotation("ZU01", 1));
  auto rotation = client->NextOf(wire::kRotation, kClientWait);
  ASSERT_TRUE(rotation);
  EXPECT_EQ(rotation->Read().I32(), 1);
  // The level stays at 288 by 512; rotation 1 swaps the sides of the frames to 512 by 288.
  frame = FrameOfSize(*client, 512, 288);
  ASSERT_TRUE(frame);
  const auto video = test::ParseVideoFrame(*frame);
  EXPECT_EQ(video.flags & 1, 1);
  EXPECT_EQ(video.width, 512);
  EXPECT_EQ(video.height, 288);
  // A decoder that has seen nothing yet can open this frame only if it carries its own stream
  // parameters.
  test::TestDecoder decoder(2);
  ASSERT_TRUE(decoder.Decode(video.data, video.size));
  EXPECT_EQ(decoder.Width(), 512);
}

// Checks the codec in the header and also decodes the data, since a header alone would not show
// that the pad really switched encoders.
TEST_F(SimulatorTest, H265LevelStreamsH265) {
  if (!CanEncode(kCodecH265)) GTEST_SKIP() << "no H.265 encoder on this machine";
  auto client = LoggedIn(ConnectKind::NewTcp, Level(kCodecH265, 288, 512, 20, 512));
  ASSERT_TRUE(client);
  auto frame = client->NextOf(wire::kVideoFrame, kClientWait);
  ASSERT_TRUE(frame);
  const auto video = test::ParseVideoFrame(*frame);
  EXPECT_EQ(video.codec, kCodecH265);
  test::TestDecoder decoder(kCodecH265);
  ASSERT_TRUE(decoder.Decode(video.data, video.size));
  EXPECT_EQ(decoder.Width(), 288);
  EXPECT_EQ(decoder.Height(), 512);
}

TEST_F(SimulatorTest, HeldVideoStartsWithStreamControl) {
  auto client = TestClient::Connect(sim.Host(), ports, ConnectKind::OldTcp, "ZU01");
  ASSERT_EQ(client->Login("s1", "ZU01", Level(2, 144, 256, 20, 256), true), 0);
  wire::Writer ping;
  ping.U32(1).U64(5);
  client->Send(wire::kPing, ping);
  // Next instead of NextOf, which would silently drop a video frame sent before the pong and hide
  // the error this test looks for.
  auto first = client->Next(kClientWait);
  ASSERT_TRUE(first);
  EXPECT_EQ(first->type, wire::kPong) << "no video while held";
  wire::Writer on;
  on.U8(1);
  client->Send(wire::kStreamControl, on);
  auto frame = client->NextOf(wire::kVideoFrame, kClientWait);
  ASSERT_TRUE(frame);
  EXPECT_EQ(test::ParseVideoFrame(*frame).flags & 1, 1);
}

// All eight events are sent before the first is read. The reads below have to keep the order of
// sending: asking for kCopyResult first would discard the seven messages before it.
TEST_F(SimulatorTest, PadEventsReachTheClient) {
  auto client = LoggedIn(ConnectKind::WebRtc);
  ASSERT_TRUE(client);
  ASSERT_TRUE(sim.SendControlRequest("ZU01", 3));
  ASSERT_TRUE(sim.SendControlAuthChange("ZU01", 2));
  ASSERT_TRUE(sim.SendControlTime("ZU01", 600));
  ASSERT_TRUE(sim.SendCursor("ZU01", 32767));
  ASSERT_TRUE(sim.SendSensorRequest("ZU01", 199, 1, 640, 480));
  ASSERT_TRUE(sim.SendClipboard("ZU01", "clipboardChanged", "from pad"));
  ASSERT_TRUE(sim.SendTransparentMessage("ZU01", 5, "data", "binder"));
  ASSERT_TRUE(sim.SendCopyResult("ZU01", 196708));

  auto m = client->NextOf(wire::kControlRequest, kClientWait);
  ASSERT_TRUE(m);
  EXPECT_EQ(m->Read().I32(), 3);
  m = client->NextOf(wire::kControlAuth, kClientWait);
  ASSERT_TRUE(m);
  EXPECT_EQ(m->Read().I32(), 2);
  m = client->NextOf(wire::kControlTime, kClientWait);
  ASSERT_TRUE(m);
  EXPECT_EQ(m->Read().I32(), 600);
  m = client->NextOf(wire::kCursor, kClientWait);
  ASSERT_TRUE(m);
  EXPECT_EQ(m->Read().I32(), 32767);
  m = client->NextOf(wire::kSensorRequest, kClientWait);
  ASSERT_TRUE(m);
  auto r = m->Read();
  EXPECT_EQ(r.I32(), 199);
  EXPECT_EQ(r.I32(), 1);
  EXPECT_EQ(r.I32(), 640);
  EXPECT_EQ(r.I32(), 480);
  m = client->NextOf(wire::kClipboardFromPad, kClientWait);
  ASSERT_TRUE(m);
  // The two arguments of SendClipboard end up in opType and content; the pad adds isTailor as
  // false and message as empty.
  EXPECT_EQ(m->Read().Str(), R"({"content":"from pad","isTailor":false,"message":"","opType":"clipboardChanged"})");
  m = client->NextOf(wire::kTransparent, kClientWait);
  ASSERT_TRUE(m);
  r = m->Read();
  EXPECT_EQ(r.I32(), 5);
  EXPECT_EQ(r.Str(), "data");
  EXPECT_EQ(r.Str(), "binder");
  m = client->NextOf(wire::kCopyResult, kClientWait);
  ASSERT_TRUE(m);
  EXPECT_EQ(m->Read().I32(), 196708);

  // A second login takes the pad over.
  auto second = LoggedIn(ConnectKind::NewTcp);
  ASSERT_TRUE(second);
  // The replaced client is told the reason before its connection closes, so it can tell a takeover
  // from a broken line.
  m = client->NextOf(wire::kSessionEnd, kClientWait);
  ASSERT_TRUE(m);
  EXPECT_EQ(m->Read().I32(), wire::kCodeTakenOver);
  EXPECT_TRUE(client->WaitClosed(kClientWait));
  EXPECT_EQ(sim.Session("ZU01").kind, ConnectKind::NewTcp);
  EXPECT_EQ(sim.Session("ZU01").sessionsStarted, 2);
}

// Covers a drop after a number of frames, an end announced with a code, and a drop without notice.
// A new login has to succeed after the first two.
TEST_F(SimulatorTest, ScriptedEnds) {
  auto client = TestClient::Connect(sim.Host(), ports, ConnectKind::OldTcp, "ZU01");
  // The video is held until the drop has been scripted; frames sent before that would make the
  // count of two uncertain.
  ASSERT_EQ(client->Login("s1", "ZU01", Level(2, 144, 256, 20, 256), true), 0);
  sim.DropAfterFrames("ZU01", 2);
  wire::Writer on;
  on.U8(1);
  client->Send(wire::kStreamControl, on);
  // The loop ends when the pad closes the connection or stays silent for kClientWait. Both frames
  // must have been delivered in full before the close to be counted.
  int frames = 0;
  while (auto m = client->Next(kClientWait)) frames += m->type == wire::kVideoFrame;
  EXPECT_EQ(frames, 2);
  // The client seeing the close does not prove that the simulator has ended the session, so wait
  // for its state to say so before the next login.
  ASSERT_TRUE(sim.WaitForSession("ZU01", false, kWait));

  client = LoggedIn();
  ASSERT_TRUE(client) << "the drop happens once";
  ASSERT_TRUE(sim.WaitForFrames("ZU01", 3, kWait));
  ASSERT_TRUE(sim.SendDisconnect("ZU01", 0x30006));
  // Video frames may stand in the stream ahead of the end message; NextOf skips them.
  auto end = client->NextOf(wire::kSessionEnd, kClientWait);
  ASSERT_TRUE(end);
  EXPECT_EQ(end->Read().I32(), 0x30006);
  EXPECT_TRUE(client->WaitClosed(kClientWait));

  client = LoggedIn();
  ASSERT_TRUE(client);
  sim.Drop("ZU01");
  EXPECT_TRUE(client->WaitClosed(kClientWait));
  EXPECT_FALSE(sim.SendCursor("ZU01", 32764)) << "no session left";
}

TEST_F(SimulatorTest, BadFramesAsSent) {
  const struct {
    BadFrame frame;
    uint16_t type;
    // Where this is set the test goes on to the next case before comparing types, so the 0 in the
    // Truncated row is never used.
    bool closes;
  } cases[] = {
      {BadFrame::LengthBeyondLimit, wire::kVideoFrame, false},
      {BadFrame::UnknownType, 0x7F7F, false},
      {BadFrame::Truncated, 0, true},
      {BadFrame::Undecodable, wire::kVideoFrame, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.frame));
    // Video held: the bad frame is the first thing after the login.
    auto client = TestClient::Connect(sim.Host(), ports, ConnectKind::OldTcp, "ZU01");
    ASSERT_EQ(client->Login("s1", "ZU01", Level(2, 144, 256, 20, 256), true), 0);
    ASSERT_TRUE(sim.SendBadFrame("ZU01", c.frame));
    if (c.closes) {
      EXPECT_TRUE(client->WaitClosed(kClientWait));
      continue;
    }
    auto m = client->Next(kClientWait);
    ASSERT_TRUE(m);
    EXPECT_EQ(m->type, c.type);
    // TakeMessage sets beyondLimit when the header announces more than wire::kMaxPayload, which
    // must happen in this one case and in no other.
    EXPECT_EQ(m->beyondLimit, c.frame == BadFrame::LengthBeyondLimit);
    if (c.frame == BadFrame::Undecodable) {
      const auto video = test::ParseVideoFrame(*m);
      // The frame's header is in order and even claims a key frame, so only decoding reveals that
      // the data is bad.
      EXPECT_EQ(video.flags & 1, 1);
      test::TestDecoder decoder(2);
      EXPECT_FALSE(decoder.Decode(video.data, video.size));
    }
  }
}

TEST_F(SimulatorTest, StallHoldsTheAnswersAndLatePingsComeLate) {
  // Set before the client connects: the TCP connection is still made, and only the answer to the
  // hello is missing.
  sim.Stall("ZU01", true);
  auto client = TestClient::Connect(sim.Host(), ports, ConnectKind::OldTcp, "ZU01");
  ASSERT_TRUE(client);
  wire::Writer hello;
  hello.U32(wire::kHelloMagic).U16(1).U8(1).U8(4).Str("").U16(0);
  client->Send(wire::kHello, hello);
  EXPECT_FALSE(client->Next(milliseconds(300))) << "a stalled pad does not answer";
  sim.Stall("ZU01", false);
  // The hello is not sent again. The one that arrived during the stall is answered once the stall
  // is lifted.
  EXPECT_TRUE(client->NextOf(wire::kHelloAck, kClientWait));

  // The first client is still connected but has sent no login, so this one takes over nobody's
  // session.
  auto session = LoggedIn(ConnectKind::OldTcp, Level(2, 144, 256, 20, 256));
  ASSERT_TRUE(session);
  sim.DelayPings("ZU01", milliseconds(300));
  wire::Writer ping;
  ping.U32(9).U64(1234);
  // Taken before sending, so the time measured includes the way there and back and cannot fall
  // short of the delay.
  const auto sent = std::chrono::steady_clock::now();
  session->Send(wire::kPing, ping);
  auto pong = session->NextOf(wire::kPong, kClientWait);
  ASSERT_TRUE(pong);
  EXPECT_GE(std::chrono::steady_clock::now() - sent, milliseconds(300));
  auto r = pong->Read();
  EXPECT_EQ(r.U32(), 9u);
  EXPECT_EQ(r.U64(), 1234u);
}

TEST_F(SimulatorTest, UnreachableKindRefusesConnectsUntilReopened) {
  ASSERT_TRUE(sim.SetReachable("ZU01", ConnectKind::NewTcp, false));
  ASSERT_TRUE(sim.SetReachable("ZU01", ConnectKind::WebRtc, false));
  EXPECT_FALSE(TestClient::Connect(sim.Host(), ports, ConnectKind::NewTcp, "ZU01"));
  // This kind probes over UDP before it connects, so the attempt fails for want of an answer,
  // after the whole 900 ms.
  EXPECT_FALSE(TestClient::Connect(sim.Host(), ports, ConnectKind::WebRtc, "ZU01", milliseconds(900)));
  EXPECT_TRUE(LoggedIn(ConnectKind::OldTcp));
  ASSERT_TRUE(sim.SetReachable("ZU01", ConnectKind::NewTcp, true));
  EXPECT_TRUE(LoggedIn(ConnectKind::NewTcp));
  // The UDP peer answers only probes naming its own pad.
  ASSERT_TRUE(sim.SetReachable("ZU01", ConnectKind::WebRtc, true));
  // At 300 ms for each unanswered probe, about three of them are sent in this time.
  EXPECT_FALSE(TestClient::Connect(sim.Host(), ports, ConnectKind::WebRtc, "ZU99", milliseconds(900)));
  // Datagrams may be lost on a loaded machine: the client probes again, as a real one would.
  EXPECT_TRUE(zu::testkit::WaitUntil([&] { return LoggedIn(ConnectKind::WebRtc) != nullptr; }, 20));
}

TEST_F(SimulatorTest, BadInputFromTheClientClosesOnlyThatConnection) {
  auto client = LoggedIn();
  ASSERT_TRUE(client);
  // The first four bytes are the payload length, 4294967295, and the other two the type. The pad
  // has to close instead of waiting for that much data.
  client->SendRaw({0xFF, 0xFF, 0xFF, 0xFF, 0x00, 0x20});
  EXPECT_TRUE(client->WaitClosed(kClientWait));
  EXPECT_TRUE(LoggedIn()) << "the pad still serves";
}

// Sixty pads, ZU100 to ZU159, run in one simulator with one client each. Odd indices ask for 288
// by 512 and even ones for 144 by 256, all at 3 frames a second.
TEST(SimulatorLoad, SixtyPreviewSessions) {
  Simulator sim;
  ASSERT_TRUE(sim.Start());
  std::vector<std::unique_ptr<TestClient>> clients;
  for (int i = 0; i < 60; ++i) {
    const std::string code = "ZU" + std::to_string(100 + i);
    auto ports = sim.AddPad({code, {}, {}});
    ASSERT_TRUE(ports);
    auto client = TestClient::Connect(sim.Host(), *ports, ConnectKind::OldTcp, code);
    ASSERT_TRUE(client);
    ASSERT_EQ(client->Login("any", code, i % 2 ? Level(2, 288, 512, 3, 512) : Level(2, 144, 256, 3, 128)), 0);
    // Keeping the clients leaves all sixty sessions open together; a client that went out of scope
    // would close its socket.
    clients.push_back(std::move(client));
  }
  // Reading starts once everyone is logged in. By then several frames may be waiting for a client,
  // and the first of them must still be the key frame.
  for (auto& client : clients) {
    auto frame = client->NextOf(wire::kVideoFrame, zu::testkit::Deadline(milliseconds(10000)));
    ASSERT_TRUE(frame);
    EXPECT_EQ(test::ParseVideoFrame(*frame).flags & 1, 1);
  }
}

}  // namespace
}  // namespace zu::padsim
