// The pad's side of the WebSocket kind: the upgrade answer and the message framing.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace zu::padsim::ws {

inline constexpr size_t kMaxHeaderBlock = 8192;
inline constexpr uint8_t kOpBinary = 2, kOpText = 1, kOpClose = 8, kOpPing = 9, kOpPong = 10;

std::string AcceptValue(const std::string& key);

// Collects the upgrade request; once it is whole, `Done()` and `Response()` say what to answer.
class Handshake {
 public:
  enum class State { NeedMore, Upgraded, Refused };
  // Takes bytes; bytes past the request's end (the first messages) go to `rest`.
  State Feed(const uint8_t* data, size_t size, std::vector<uint8_t>& rest);
  const std::string& Response() const { return response_; }

 private:
  State Decide();
  std::string buffer_;
  std::string response_;
  State state_ = State::NeedMore;
};

// Client messages after the upgrade; fed in pieces.
class Decoder {
 public:
  // Calls onMessage(opcode, payload) for each whole message; returns 0, or the code of the first fault
  // (unmasked, fragmented, text, too long), after which it takes nothing more.
  int Feed(const uint8_t* data, size_t size,
           const std::function<void(uint8_t opcode, const uint8_t* payload, size_t size)>& onMessage);

 private:
  std::vector<uint8_t> buffer_;
  int fault_ = 0;
};

// One unmasked message from the pad.
std::vector<uint8_t> Encode(uint8_t opcode, const uint8_t* payload, size_t size);

}  // namespace zu::padsim::ws
