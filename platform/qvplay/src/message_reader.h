// Reads the pad's side of the protocol: splits a byte stream into frames and decodes each payload.
// Nothing here trusts the peer: every length is checked before it is used and an error names the
// disconnect code the session ends with.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "wire.h"

namespace qvplay::wire {

// Splits a stream into frames. The caller either asks for the area the next bytes belong in and
// commits what it wrote there (so a socket reads straight into the frame), or feeds bytes it has.
// A finished payload is followed by zeroed padding, as decoders want.
class FrameReader {
 public:
  static constexpr size_t kPadding = 64;

  // Never empty unless an error was reported.
  std::span<uint8_t> WriteArea();
  // Returns 0, or the disconnect code of a bad header. Sets FrameReady() when a frame completed.
  int Commit(size_t written);
  bool FrameReady() const { return ready_; }
  uint16_t Type() const { return type_; }
  std::span<const uint8_t> Payload() const { return {payload_.get(), length_}; }
  // Drops the finished frame; the next bytes start a new one.
  void NextFrame();
  bool AtFrameStart() const { return !ready_ && headerHave_ == 0; }

 private:
  uint8_t header_[kHeaderSize]{};
  size_t headerHave_ = 0;
  uint16_t type_ = 0;
  uint32_t length_ = 0;
  size_t payloadHave_ = 0;
  bool inPayload_ = false;
  bool ready_ = false;
  std::unique_ptr<uint8_t[]> payload_;
  size_t capacity_ = 0;
};

struct PadMessage {
  MsgType type{};
  int32_t result = 0;       // HELLO_ACK, LOGIN_ACK, SESSION_END, COPY_RESULT
  uint16_t version = 0;     // HELLO_ACK
  int32_t controlMode = 0;  // LOGIN_ACK
  int32_t value = 0;        // rotation, control values, cursor state, transparent type
  int32_t sensor[4]{};      // SENSOR_REQUEST: type, state, width, height
  uint32_t sequence = 0;    // PONG
  uint64_t timeUs = 0;      // PONG: the client's time; VIDEO_FRAME: capture time
  std::string text;         // clipboard JSON, transparent data
  std::string text2;        // transparent binder service
  // VIDEO_FRAME
  uint8_t codec = 0;
  bool keyFrame = false;
  uint16_t width = 0;
  uint16_t height = 0;
  uint32_t frameNumber = 0;
  std::span<const uint8_t> data;  // the access unit, inside the reader's payload
};

// Decodes one pad payload; 0 or the disconnect code (unknown type, malformed payload).
int ParsePadMessage(uint16_t type, std::span<const uint8_t> payload, PadMessage& message);

// The whole reader over a byte string: frames and payloads until the end or the first error.
// Returns 0 when the bytes were well formed (an unfinished last frame is fine), else the code.
int ReadPadStream(const uint8_t* data, size_t size, std::vector<PadMessage>* messages);

}  // namespace qvplay::wire
