/*
 * Checks the stream reader and the single-frame parser against frames built with the same wire
 * helpers. The stream tests cover frames split at every byte, and faulty input that must give its
 * own code, deliver no message and leave the reader closed. The last test holds ParseClientFrame
 * to an exact length.
 */
#include "message_reader.h"

#include <gtest/gtest.h>

#include "wire.h"

namespace zu::padsim {
namespace {

// The header length always matches the points written, so Touch(11) is a well-formed frame that
// only the limit on points can reject. Point i lies at (10 * i, 20 * i).
std::vector<uint8_t> Touch(int count) {
  wire::Writer w;
  w.I32(0).I32(720).I32(1280).U8(static_cast<uint8_t>(count));
  for (int i = 0; i < count; ++i) w.I32(10 * i).I32(20 * i).F32(0.5f);
  return wire::Frame(wire::kTouch, w);
}

std::vector<uint8_t> WithType(uint16_t type, std::vector<uint8_t> payload) { return wire::Frame(type, payload); }

TEST(MessageReader, ReadsMessagesFedAByteAtATime) {
  std::vector<uint8_t> stream = Touch(2);
  wire::Writer text;
  text.Str("héllo");
  const auto second = wire::Frame(wire::kText, text);
  stream.insert(stream.end(), second.begin(), second.end());

  MessageReader reader;
  std::vector<ClientMessage> got;
  // Every call but the two that complete a frame sees a partial header or payload, and must return
  // 0 and wait.
  for (uint8_t byte : stream) ASSERT_EQ(reader.Feed(&byte, 1, [&](const ClientMessage& m) { got.push_back(m); }), 0);
  ASSERT_EQ(got.size(), 2u);
  EXPECT_EQ(got[0].type, wire::kTouch);
  EXPECT_EQ(got[0].ints[1], 720);
  ASSERT_EQ(got[0].points.size(), 2u);
  EXPECT_EQ(got[0].points[1].x, 10);
  EXPECT_EQ(got[0].points[1].y, 20);
  EXPECT_FLOAT_EQ(got[0].points[1].pressure, 0.5f);
  EXPECT_EQ(got[1].text, "héllo");
  EXPECT_FALSE(reader.MidFrame());
}

TEST(MessageReader, BadInputGivesItsCodeAndStopsTheReader) {
  const struct {
    const char* name;
    std::vector<uint8_t> bytes;
    int code;
  } cases[] = {
      {"eleven touch points", Touch(11), wire::kCodeMalformed},
      {"touch count beyond the payload",
       [] {
         // Drops the last point's pressure and lowers the low byte of the length to match, from 37
         // to 33. The frame is whole again, but its count still says 2, so the fault is found in
         // the payload and not in the framing.
         auto f = Touch(2);
         f.resize(f.size() - 4);
         f[3] -= 4;
         return f;
       }(),
       wire::kCodeMalformed},
      {"length above the limit", {0x00, 0x40, 0x00, 0x01, 0x00, 0x20}, wire::kCodeFrameTooLong},
      {"unknown type", WithType(0x7F7F, {1, 2, 3}), wire::kCodeUnknownType},
      {"pad-side type from the client", WithType(wire::kVideoFrame, {}), wire::kCodeUnknownType},
      {"trailing bytes after a key", WithType(wire::kKey, {0, 0, 0, 1, 0, 0, 0, 30, 9}), wire::kCodeMalformed},
      {"short key", WithType(wire::kKey, {0, 0, 0, 1}), wire::kCodeMalformed},
      {"string past the end", WithType(wire::kText, {0, 0, 0, 9, 'a'}), wire::kCodeMalformed},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    MessageReader reader;
    int seen = 0;
    EXPECT_EQ(reader.Feed(c.bytes.data(), c.bytes.size(), [&](const ClientMessage&) { ++seen; }), c.code);
    EXPECT_EQ(seen, 0);
    // A valid frame fed after the fault must return the same code and reach no callback, which
    // shows that the fault is kept.
    const auto good = Touch(1);
    EXPECT_EQ(reader.Feed(good.data(), good.size(), [&](const ClientMessage&) { ++seen; }), c.code);
    EXPECT_EQ(seen, 0);
  }
}

TEST(MessageReader, OneFrameMustFillItsMessageExactly) {
  ClientMessage m;
  auto frame = Touch(1);
  EXPECT_EQ(ParseClientFrame(frame.data(), frame.size(), m), 0);
  // One byte short and one byte over both fail on the length; three bytes fail earlier, being less
  // than a header.
  EXPECT_EQ(ParseClientFrame(frame.data(), frame.size() - 1, m), wire::kCodeMalformed);
  frame.push_back(0);
  EXPECT_EQ(ParseClientFrame(frame.data(), frame.size(), m), wire::kCodeMalformed);
  EXPECT_EQ(ParseClientFrame(frame.data(), 3, m), wire::kCodeMalformed);
}

}  // namespace
}  // namespace zu::padsim
