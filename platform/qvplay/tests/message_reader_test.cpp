#include "message_reader.h"

#include <gtest/gtest.h>

#include <cstring>

#include "inbound_stream.h"
#include "qvplay/error_codes.h"
#include "websocket.h"
#include "wire_writer.h"

namespace qvplay::wire {
namespace {

std::vector<uint8_t> Frame(uint16_t type, std::vector<uint8_t> payload) {
  std::vector<uint8_t> out = {static_cast<uint8_t>(payload.size() >> 24),
                              static_cast<uint8_t>(payload.size() >> 16),
                              static_cast<uint8_t>(payload.size() >> 8),
                              static_cast<uint8_t>(payload.size()),
                              static_cast<uint8_t>(type >> 8),
                              static_cast<uint8_t>(type)};
  out.insert(out.end(), payload.begin(), payload.end());
  return out;
}

TEST(WireWriter, MessagesAreLaidOutByteForByte) {
  std::vector<uint8_t> out;
  WriteKey(out, 1, 0x1E);
  EXPECT_EQ(out, Frame(0x0020, {0, 0, 0, 1, 0, 0, 0, 0x1E}));

  out.clear();
  WriteHello(out, 3, "1.2.3.4", 5000);
  EXPECT_EQ(out, Frame(0x0001, {0x51, 0x56, 0x50, 0x31, 0,   1,   3,   4,   0,    0,   0,
                                7,    '1',  '.',  '2',  '.', '3', '.', '4', 0x13, 0x88}));

  out.clear();
  const int x[] = {100}, y[] = {-1};
  const float p[] = {1.0f};
  WriteTouch(out, {.action = 0, .count = 1, .x = x, .y = y, .pressure = p});
  EXPECT_EQ(out, Frame(0x0021, {0, 0, 0, 0,   0,    0,    0,    0,    0,    0,    0, 0, 1,
                                0, 0, 0, 100, 0xFF, 0xFF, 0xFF, 0xFF, 0x3F, 0x80, 0, 0}));
}

TEST(MessageReader, ReadsPadEventsAcrossArbitrarySplits) {
  std::vector<uint8_t> stream = Frame(0x0047, {0, 0, 0, 1});  // rotation 1
  auto clip = Frame(0x0044, {0, 0, 0, 2, 'h', 'i'});          // clipboard "hi"
  auto sensor = Frame(0x0046, {0, 0, 0, 199, 0, 0, 0, 1, 0, 0, 2, 0x80, 0, 0, 1, 0xE0});
  stream.insert(stream.end(), clip.begin(), clip.end());
  stream.insert(stream.end(), sensor.begin(), sensor.end());

  std::vector<PadMessage> messages;
  ASSERT_EQ(ReadPadStream(stream.data(), stream.size(), &messages), 0);
  ASSERT_EQ(messages.size(), 3u);
  EXPECT_EQ(messages[0].value, 1);
  EXPECT_EQ(messages[1].text, "hi");
  EXPECT_EQ(messages[2].sensor[0], 199);
  EXPECT_EQ(messages[2].sensor[2], 640);
  EXPECT_EQ(messages[2].sensor[3], 480);

  // The same bytes one at a time give the same result.
  FrameReader reader;
  int frames = 0;
  for (uint8_t b : stream) {
    auto area = reader.WriteArea();
    ASSERT_FALSE(area.empty());
    area[0] = b;
    ASSERT_EQ(reader.Commit(1), 0);
    if (reader.FrameReady()) {
      ++frames;
      reader.NextFrame();
    }
  }
  EXPECT_EQ(frames, 3);
}

TEST(MessageReader, BadInputNamesItsDisconnectCode) {
  struct Case {
    const char* what;
    std::vector<uint8_t> bytes;
    int code;
  };
  const std::vector<Case> cases = {
      {"length beyond the limit", {0x00, 0x40, 0x00, 0x01, 0x00, 0x10}, kErrFrameTooLong},
      {"unknown type", Frame(0x7777, {}), kErrUnknownMessage},
      {"a client message from the pad", Frame(0x0020, {0, 0, 0, 1, 0, 0, 0, 2}), kErrUnknownMessage},
      {"short fixed payload", Frame(0x0047, {0, 0}), kErrMalformedMessage},
      {"trailing bytes", Frame(0x0045, {0, 0, 0x7F, 0xFF, 9}), kErrMalformedMessage},
      {"string past the end", Frame(0x0044, {0, 0, 0, 9, 'a'}), kErrMalformedMessage},
      {"rotation out of range", Frame(0x0047, {0, 0, 0, 4}), kErrMalformedMessage},
      {"video without data", Frame(0x0010, {2, 1, 0, 16, 0, 16, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1}),
       kErrMalformedMessage},
      {"empty handshake answer", Frame(0x0004, {}), kErrHandshakeEmpty},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ReadPadStream(c.bytes.data(), c.bytes.size(), nullptr), c.code) << c.what;
  }
}

std::vector<uint8_t> ServerWs(uint8_t opcode, const std::vector<uint8_t>& payload, bool fin = true) {
  std::vector<uint8_t> out = {static_cast<uint8_t>((fin ? 0x80 : 0) | opcode)};
  if (payload.size() < 126) {
    out.push_back(static_cast<uint8_t>(payload.size()));
  } else {
    out.push_back(126);
    out.push_back(static_cast<uint8_t>(payload.size() >> 8));
    out.push_back(static_cast<uint8_t>(payload.size()));
  }
  out.insert(out.end(), payload.begin(), payload.end());
  return out;
}

int Feed(InboundStream& in, const std::vector<uint8_t>& bytes, int* frames) {
  size_t pos = 0;
  while (pos < bytes.size()) {
    auto area = in.WriteArea();
    const size_t n = std::min(area.size(), bytes.size() - pos);
    std::memcpy(area.data(), bytes.data() + pos, n);
    pos += n;
    if (int code = in.Commit(n)) return code;
    if (in.FrameReady()) {
      ++*frames;
      in.NextFrame();
    }
  }
  return 0;
}

TEST(InboundStream, WebSocketCarriesOneFramePerMessage) {
  const auto rotation = Frame(0x0047, {0, 0, 0, 3});
  std::vector<uint8_t> big(300, 'x');
  auto clip = Frame(0x0044, {0, 0, 0x01, 0x2C});
  clip.insert(clip.end(), big.begin(), big.end());
  clip[3] = static_cast<uint8_t>(clip.size() - 6);
  clip[2] = static_cast<uint8_t>((clip.size() - 6) >> 8);

  InboundStream in(true);
  int frames = 0;
  auto stream = ServerWs(2, rotation);
  auto ping = ServerWs(9, {'p'});
  auto second = ServerWs(2, clip);
  stream.insert(stream.end(), ping.begin(), ping.end());
  stream.insert(stream.end(), second.begin(), second.end());
  ASSERT_EQ(Feed(in, stream, &frames), 0);
  EXPECT_EQ(frames, 2);
  std::vector<uint8_t> pingPayload;
  EXPECT_TRUE(in.TakePing(pingPayload));
  EXPECT_EQ(pingPayload, std::vector<uint8_t>{'p'});

  struct Case {
    const char* what;
    std::vector<uint8_t> bytes;
  };
  auto twoFrames = rotation;
  twoFrames.insert(twoFrames.end(), rotation.begin(), rotation.end());
  const std::vector<Case> bad = {
      {"text message", ServerWs(1, rotation)},
      {"fragment", ServerWs(2, rotation, false)},
      {"two frames in one message", ServerWs(2, twoFrames)},
      {"half a frame", ServerWs(2, std::vector<uint8_t>(rotation.begin(), rotation.end() - 1))},
      {"masked by the pad", {0x82, 0x86, 1, 2, 3, 4, 0, 0, 0, 0, 0, 0}},
  };
  for (const Case& c : bad) {
    InboundStream s(true);
    int n = 0;
    EXPECT_EQ(Feed(s, c.bytes, &n), kErrMalformedMessage) << c.what;
  }
}

TEST(WebSocket, AcceptValueAndUpgradeAnswer) {
  // The example key of RFC 6455.
  EXPECT_EQ(ws::AcceptFor("dGhlIHNhbXBsZSBub25jZQ=="), "s3pPLMBiTxaQ9kYGzzhZRbK+xOo=");
  const std::string good =
      "HTTP/1.1 101 Switching Protocols\r\nUpgrade: websocket\r\nConnection: Upgrade\r\n"
      "Sec-WebSocket-Protocol: qvplay.1\r\nSec-WebSocket-Accept: s3pPLMBiTxaQ9kYGzzhZRbK+xOo=";
  EXPECT_TRUE(ws::UpgradeAccepted(good, "dGhlIHNhbXBsZSBub25jZQ=="));
  EXPECT_FALSE(ws::UpgradeAccepted(good, "AAAAAAAAAAAAAAAAAAAAAA=="));
  EXPECT_FALSE(ws::UpgradeAccepted("HTTP/1.1 200 OK\r\nUpgrade: websocket", "dGhlIHNhbXBsZSBub25jZQ=="));
}

}  // namespace
}  // namespace qvplay::wire
