#include "inbound_stream.h"

#include "qvplay/error_codes.h"
#include "websocket.h"

namespace qvplay::wire {

std::span<uint8_t> InboundStream::WriteArea() {
  if (!webSocket_) return frames_.WriteArea();
  if (!inMessage_) return {head_ + headHave_, headWant_ - headHave_};
  if (opcode_ != ws::kBinary) return {control_.data() + controlHave_, control_.size() - controlHave_};
  auto area = frames_.WriteArea();
  return area.first(std::min<uint64_t>(area.size(), messageLeft_));
}

int InboundStream::Commit(size_t written) {
  if (!webSocket_) return frames_.Commit(written);
  if (!inMessage_) return CommitWsHeader(written);
  if (opcode_ != ws::kBinary) return CommitWsControl(written);
  messageLeft_ -= written;
  if (int code = frames_.Commit(written)) return code;
  // One message carries exactly one frame.
  if (frames_.FrameReady() != (messageLeft_ == 0)) return kErrMalformedMessage;
  if (messageLeft_ == 0) {
    inMessage_ = false;
    headHave_ = 0;
    headWant_ = 2;
  }
  return 0;
}

int InboundStream::CommitWsHeader(size_t written) {
  headHave_ += written;
  if (headHave_ < headWant_) return 0;
  if (headWant_ == 2) {
    if (head_[1] & 0x80) return kErrMalformedMessage;  // the pad never masks
    const uint8_t len7 = head_[1] & 0x7F;
    headWant_ = 2 + (len7 == 126 ? 2 : len7 == 127 ? 8 : 0);
    if (headHave_ < headWant_) return 0;
  }
  const bool fin = (head_[0] & 0x80) != 0;
  opcode_ = head_[0] & 0x0F;
  uint64_t length = head_[1] & 0x7F;
  if (headWant_ > 2) {
    length = 0;
    for (size_t i = 2; i < headWant_; ++i) length = (length << 8) | head_[i];
  }
  if (!fin) return kErrMalformedMessage;  // fragmented messages are not part of the protocol
  switch (opcode_) {
    case ws::kBinary:
      if (length > kMaxPayload + kHeaderSize) return kErrFrameTooLong;
      if (length == 0 || !frames_.AtFrameStart()) return kErrMalformedMessage;
      break;
    case ws::kPing:
    case ws::kPong:
    case ws::kClose:
      if (length > 125) return kErrMalformedMessage;
      control_.assign(length, 0);
      controlHave_ = 0;
      break;
    default: return kErrMalformedMessage;
  }
  messageLeft_ = length;
  inMessage_ = true;
  if (opcode_ != ws::kBinary && length == 0) return CommitWsControl(0);
  return 0;
}

int InboundStream::CommitWsControl(size_t written) {
  controlHave_ += written;
  if (controlHave_ < control_.size()) return 0;
  if (opcode_ == ws::kPing) {
    pingPending_ = true;
    ping_ = control_;
  } else if (opcode_ == ws::kClose) {
    closed_ = true;
  }
  inMessage_ = false;
  headHave_ = 0;
  headWant_ = 2;
  return 0;
}

bool InboundStream::TakePing(std::vector<uint8_t>& payload) {
  if (!pingPending_) return false;
  pingPending_ = false;
  payload.swap(ping_);
  return true;
}

}  // namespace qvplay::wire
