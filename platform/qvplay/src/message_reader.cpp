#include "message_reader.h"

#include <algorithm>
#include <cstring>

#include "qvplay/error_codes.h"

namespace qvplay::wire {

bool IsPadMessage(uint16_t type) {
  switch (static_cast<MsgType>(type)) {
    case MsgType::HelloAck:
    case MsgType::LoginAck:
    case MsgType::SessionEnd:
    case MsgType::Pong:
    case MsgType::VideoFrame:
    case MsgType::ControlRequest:
    case MsgType::ControlAuth:
    case MsgType::ControlTime:
    case MsgType::CopyResult:
    case MsgType::ClipboardFromPad:
    case MsgType::Cursor:
    case MsgType::SensorRequest:
    case MsgType::Rotation:
    case MsgType::Transparent: return true;
    default: return false;
  }
}

std::span<uint8_t> FrameReader::WriteArea() {
  if (inPayload_) return {payload_.get() + payloadHave_, length_ - payloadHave_};
  return {header_ + headerHave_, kHeaderSize - headerHave_};
}

int FrameReader::Commit(size_t written) {
  if (!inPayload_) {
    headerHave_ += written;
    if (headerHave_ < kHeaderSize) return 0;
    length_ = (uint32_t{header_[0]} << 24) | (uint32_t{header_[1]} << 16) | (uint32_t{header_[2]} << 8) | header_[3];
    type_ = static_cast<uint16_t>((header_[4] << 8) | header_[5]);
    if (length_ > kMaxPayload) return kErrFrameTooLong;
    if (!IsPadMessage(type_)) return kErrUnknownMessage;
    if (capacity_ < length_ + kPadding) {
      capacity_ = std::max<size_t>(length_ + kPadding, 4096);
      payload_ = std::make_unique<uint8_t[]>(capacity_);
    }
    std::memset(payload_.get() + length_, 0, kPadding);
    payloadHave_ = 0;
    inPayload_ = true;
  } else {
    payloadHave_ += written;
  }
  if (payloadHave_ == length_) ready_ = true;
  return 0;
}

void FrameReader::NextFrame() {
  ready_ = false;
  inPayload_ = false;
  headerHave_ = 0;
  payloadHave_ = 0;
}

namespace {

class PayloadCursor {
 public:
  explicit PayloadCursor(std::span<const uint8_t> p) : p_(p) {}
  bool ok() const { return ok_; }
  bool AtEnd() const { return pos_ == p_.size(); }
  size_t Left() const { return p_.size() - pos_; }

  uint64_t Unsigned(size_t bytes) {
    if (!Need(bytes)) return 0;
    uint64_t v = 0;
    for (size_t i = 0; i < bytes; ++i) v = (v << 8) | p_[pos_ + i];
    pos_ += bytes;
    return v;
  }
  uint8_t U8() { return static_cast<uint8_t>(Unsigned(1)); }
  uint16_t U16() { return static_cast<uint16_t>(Unsigned(2)); }
  uint32_t U32() { return static_cast<uint32_t>(Unsigned(4)); }
  int32_t I32() { return static_cast<int32_t>(U32()); }
  uint64_t U64() { return Unsigned(8); }
  std::string Str() {
    const uint32_t n = U32();
    if (!Need(n)) return {};
    std::string s(reinterpret_cast<const char*>(p_.data() + pos_), n);
    pos_ += n;
    return s;
  }
  std::span<const uint8_t> Rest() {
    auto rest = p_.subspan(pos_);
    pos_ = p_.size();
    return rest;
  }

 private:
  bool Need(size_t n) {
    if (!ok_ || Left() < n) {
      ok_ = false;
      return false;
    }
    return true;
  }
  std::span<const uint8_t> p_;
  size_t pos_ = 0;
  bool ok_ = true;
};

}  // namespace

int ParsePadMessage(uint16_t type, std::span<const uint8_t> payload, PadMessage& m) {
  if (!IsPadMessage(type)) return kErrUnknownMessage;
  m = PadMessage{};
  m.type = static_cast<MsgType>(type);
  PayloadCursor c(payload);
  bool fixedSize = true;
  switch (m.type) {
    case MsgType::HelloAck:
      if (payload.empty()) return kErrHandshakeEmpty;
      m.result = c.I32();
      m.version = c.U16();
      break;
    case MsgType::LoginAck:
      if (payload.empty()) return kErrHandshakeEmpty;
      m.result = c.I32();
      if (c.ok() && m.result == 0) {
        m.controlMode = c.I32();
        m.value = c.I32();
      }
      break;
    case MsgType::SessionEnd:
    case MsgType::CopyResult: m.result = c.I32(); break;
    case MsgType::Pong:
      m.sequence = c.U32();
      m.timeUs = c.U64();
      break;
    case MsgType::VideoFrame:
      m.codec = c.U8();
      m.keyFrame = (c.U8() & kVideoKeyFrame) != 0;
      m.width = c.U16();
      m.height = c.U16();
      m.timeUs = c.U64();
      m.frameNumber = c.U32();
      m.data = c.Rest();
      fixedSize = false;
      if (c.ok() && (m.data.empty() || m.width == 0 || m.height == 0)) return kErrMalformedMessage;
      break;
    case MsgType::ControlRequest:
    case MsgType::ControlAuth:
    case MsgType::ControlTime:
    case MsgType::Cursor:
    case MsgType::Rotation: m.value = c.I32(); break;
    case MsgType::ClipboardFromPad: m.text = c.Str(); break;
    case MsgType::SensorRequest:
      for (auto& v : m.sensor) v = c.I32();
      break;
    case MsgType::Transparent:
      m.value = c.I32();
      m.text = c.Str();
      m.text2 = c.Str();
      break;
    default: return kErrUnknownMessage;
  }
  if (!c.ok() || (fixedSize && !c.AtEnd())) return kErrMalformedMessage;
  if (m.type == MsgType::Rotation && (m.value < 0 || m.value > 3)) return kErrMalformedMessage;
  return 0;
}

int ReadPadStream(const uint8_t* data, size_t size, std::vector<PadMessage>* messages) {
  FrameReader reader;
  size_t pos = 0;
  while (pos < size) {
    auto area = reader.WriteArea();
    const size_t n = std::min(area.size(), size - pos);
    if (n) std::memcpy(area.data(), data + pos, n);
    pos += n;
    if (int code = reader.Commit(n)) return code;
    if (!reader.FrameReady()) continue;
    PadMessage message;
    if (int code = ParsePadMessage(reader.Type(), reader.Payload(), message)) return code;
    // The message's data points into the reader; it does not outlive this call.
    message.data = {};
    if (messages) messages->push_back(std::move(message));
    reader.NextFrame();
  }
  return 0;
}

}  // namespace qvplay::wire
