// The pad's byte stream as the session reads it: protocol frames straight on TCP, or one frame per
// binary WebSocket message. Bytes go from the socket straight into the frame's buffer.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "message_reader.h"

namespace qvplay::wire {

class InboundStream {
 public:
  explicit InboundStream(bool webSocket) : webSocket_(webSocket) {}

  std::span<uint8_t> WriteArea();
  // 0 or the disconnect code of bad input.
  int Commit(size_t written);

  bool FrameReady() const { return frames_.FrameReady(); }
  uint16_t Type() const { return frames_.Type(); }
  std::span<const uint8_t> Payload() const { return frames_.Payload(); }
  void NextFrame() { frames_.NextFrame(); }

  // WebSocket control traffic seen by the last Commit.
  bool TakePing(std::vector<uint8_t>& payload);
  bool Closed() const { return closed_; }

 private:
  int CommitWsHeader(size_t written);
  int CommitWsControl(size_t written);

  bool webSocket_;
  FrameReader frames_;
  // WebSocket state
  uint8_t head_[14]{};
  size_t headHave_ = 0;
  size_t headWant_ = 2;
  bool inMessage_ = false;
  uint8_t opcode_ = 0;
  uint64_t messageLeft_ = 0;
  std::vector<uint8_t> control_;
  size_t controlHave_ = 0;
  bool pingPending_ = false;
  std::vector<uint8_t> ping_;
  bool closed_ = false;
};

}  // namespace qvplay::wire
