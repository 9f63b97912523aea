/*
 * Checks the upgrade and the message decoder on bytes built in memory, with no socket. The
 * handshake is fed in two pieces and the decoder byte by byte, so that state kept between calls is
 * tested along with the results. Refusals are checked by response or fault code.
 */
#include "websocket.h"

#include <gtest/gtest.h>

#include "wire.h"

namespace zu::padsim::ws {
namespace {

std::vector<uint8_t> Bytes(const std::string& s) { return {s.begin(), s.end()}; }

// Builds a client frame with the fixed mask 1, 2, 3, 4. The payload must stay below 126 bytes, as
// its size goes straight into the seven-bit length. {9, 8, 7} is sent as 8, 10, 4.
std::vector<uint8_t> Masked(uint8_t first, const std::vector<uint8_t>& payload) {
  std::vector<uint8_t> out = {first, static_cast<uint8_t>(0x80 | payload.size()), 1, 2, 3, 4};
  for (size_t i = 0; i < payload.size(); ++i) out.push_back(payload[i] ^ out[2 + i % 4]);
  return out;
}

TEST(WebSocket, AcceptValueOfTheStandardExample) {
  EXPECT_EQ(AcceptValue("dGhlIHNhbXBsZSBub25jZQ=="), "s3pPLMBiTxaQ9kYGzzhZRbK+xOo=");
}

TEST(WebSocket, UpgradeAnswersAndHandsOnTheBytesAfterTheRequest) {
  Handshake h;
  std::vector<uint8_t> rest;
  const auto request = Bytes(
      "GET /qvplay HTTP/1.1\r\nHost: x\r\nUpgrade: WebSocket\r\nConnection: keep-alive, Upgrade\r\n"
      "Sec-WebSocket-Key: dGhlIHNhbXBsZSBub25jZQ==\r\nSec-WebSocket-Version: 13\r\n"
      "Sec-WebSocket-Protocol: qvplay.1\r\n\r\nAB");
  // The first 20 bytes are the request line without its line break.
  EXPECT_EQ(h.Feed(request.data(), 20, rest), Handshake::State::NeedMore);
  EXPECT_EQ(h.Feed(request.data() + 20, request.size() - 20, rest), Handshake::State::Upgraded);
  EXPECT_EQ(std::string(rest.begin(), rest.end()), "AB");
  EXPECT_NE(h.Response().find("101 Switching Protocols"), std::string::npos);
  EXPECT_NE(h.Response().find("Sec-WebSocket-Accept: s3pPLMBiTxaQ9kYGzzhZRbK+xOo=\r\n"), std::string::npos);
  EXPECT_NE(h.Response().find("Sec-WebSocket-Protocol: qvplay.1\r\n"), std::string::npos);
}

TEST(WebSocket, UpgradeRefused) {
  const std::string missingKey =
      "GET / HTTP/1.1\r\nUpgrade: websocket\r\nConnection: Upgrade\r\n"
      "Sec-WebSocket-Version: 13\r\n\r\n";
  // Has no blank line and is longer than the limit, so it takes the 431 path; the missing key
  // takes the 400 path.
  const std::string endless = "GET / HTTP/1.1\r\nX: " + std::string(kMaxHeaderBlock, 'a');
  for (const auto& text : {missingKey, endless}) {
    Handshake h;
    std::vector<uint8_t> rest;
    const auto bytes = Bytes(text);
    EXPECT_EQ(h.Feed(bytes.data(), bytes.size(), rest), Handshake::State::Refused);
    EXPECT_EQ(h.Response().rfind("HTTP/1.1 4", 0), 0u);
  }
}

TEST(WebSocket, DecoderTakesMaskedBinaryAndRefusesTheRest) {
  Decoder d;
  const auto message = Masked(0x82, {9, 8, 7});
  std::vector<uint8_t> got;
  // Nine bytes, one per call: the callback runs on the last, and the payload is copied there
  // because its pointer does not outlive the call.
  for (uint8_t b : message)
    ASSERT_EQ(d.Feed(&b, 1,
                     [&](uint8_t op, const uint8_t* p, size_t n) {
                       EXPECT_EQ(op, kOpBinary);
                       got.assign(p, p + n);
                     }),
              0);
  EXPECT_EQ(got, (std::vector<uint8_t>{9, 8, 7}));

  // Each case breaks one rule: no mask bit, no FIN bit (0x02 instead of 0x82), or the text opcode.
  const struct {
    const char* name;
    std::vector<uint8_t> bytes;
  } bad[] = {
      {"unmasked", {0x82, 0x01, 0x00}},
      {"fragment", Masked(0x02, {1})},
      {"text", Masked(0x81, {'a'})},
  };
  for (const auto& c : bad) {
    SCOPED_TRACE(c.name);
    Decoder fresh;
    int seen = 0;
    EXPECT_EQ(fresh.Feed(c.bytes.data(), c.bytes.size(), [&](uint8_t, const uint8_t*, size_t) { ++seen; }),
              wire::kCodeMalformed);
    EXPECT_EQ(seen, 0);
  }
}

}  // namespace
}  // namespace zu::padsim::ws
