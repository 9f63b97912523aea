// Reads the client's side of the protocol: frames from a byte stream, and each payload into a message.
// Bytes come straight from the network; nothing here trusts them.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "padsim/input.h"

namespace zu::padsim {

struct ClientMessage {
  uint16_t type = 0;
  // HELLO: magic, version, kind, platform in ints[0..3], UDP peer ip in text, port in ints[4].
  // LOGIN: user id in userId, session id in text, pad code in text2, business type in ints[0],
  //        auto quality, hold video in ints[1..2].
  // SET_VIDEO_LEVEL: auto quality in ints[0]. STREAM_CONTROL, CONTROL_ANSWER: the u8 in ints[0].
  // KEY: action, code. TOUCH: action, reference width, height in ints[0..2]. KEYBOARD_PARAMS: mode, option.
  // VIDEO_IN, AUDIO_IN: type in ints[0], dataSize, the bytes in raw. TEXT, CLIPBOARD, SDK_INFO: text.
  // LOCATION: eight values and the extra in text. ACCELEROMETER: three values. PING: raw payload.
  int64_t userId = 0;
  std::array<int64_t, 5> ints{};
  std::string text, text2;
  std::array<int32_t, 11> level{};  // LOGIN, SET_VIDEO_LEVEL
  std::vector<TouchPoint> points;
  std::vector<double> values;
  size_t dataSize = 0;
  std::vector<uint8_t> raw;
};

// 0, or the code of the fault: unknown type, malformed payload.
int ParseClientMessage(uint16_t type, const uint8_t* payload, size_t size, ClientMessage& out);

// Exactly one whole frame (the WebSocket kind carries one per message); 0 or the fault's code.
int ParseClientFrame(const uint8_t* data, size_t size, ClientMessage& out);

// Frames back to back on a stream, fed in pieces as they arrive.
class MessageReader {
 public:
  // Calls onMessage for each whole message; returns 0, or the code of the first fault, after which the
  // reader takes nothing more (the connection is to be closed).
  int Feed(const uint8_t* data, size_t size, const std::function<void(const ClientMessage&)>& onMessage);
  bool MidFrame() const { return buffer_.size() > consumed_; }

 private:
  std::vector<uint8_t> buffer_;
  size_t consumed_ = 0;
  int fault_ = 0;
};

}  // namespace zu::padsim
