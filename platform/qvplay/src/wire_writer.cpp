#include "wire_writer.h"

#include <bit>
#include <cstring>

namespace qvplay::wire {

FrameWriter::FrameWriter(std::vector<uint8_t>& out, MsgType type) : out_(out), start_(out.size()) {
  out_.resize(start_ + kHeaderSize);
  const auto t = static_cast<uint16_t>(type);
  out_[start_ + 4] = static_cast<uint8_t>(t >> 8);
  out_[start_ + 5] = static_cast<uint8_t>(t);
}

FrameWriter::~FrameWriter() {
  const auto length = static_cast<uint32_t>(out_.size() - start_ - kHeaderSize);
  for (int i = 0; i < 4; ++i) out_[start_ + i] = static_cast<uint8_t>(length >> (24 - 8 * i));
}

FrameWriter& FrameWriter::U8(uint8_t v) {
  out_.push_back(v);
  return *this;
}

FrameWriter& FrameWriter::U16(uint16_t v) {
  out_.push_back(static_cast<uint8_t>(v >> 8));
  out_.push_back(static_cast<uint8_t>(v));
  return *this;
}

FrameWriter& FrameWriter::U32(uint32_t v) {
  for (int shift = 24; shift >= 0; shift -= 8) out_.push_back(static_cast<uint8_t>(v >> shift));
  return *this;
}

FrameWriter& FrameWriter::U64(uint64_t v) {
  for (int shift = 56; shift >= 0; shift -= 8) out_.push_back(static_cast<uint8_t>(v >> shift));
  return *this;
}

FrameWriter& FrameWriter::F32(float v) { return U32(std::bit_cast<uint32_t>(v)); }

FrameWriter& FrameWriter::Str(std::string_view s) {
  U32(static_cast<uint32_t>(s.size()));
  return Bytes(s.data(), s.size());
}

FrameWriter& FrameWriter::Bytes(const void* data, size_t size) {
  if (size == 0) return *this;
  const size_t at = out_.size();
  out_.resize(at + size);
  std::memcpy(out_.data() + at, data, size);
  return *this;
}

FrameWriter& FrameWriter::Level(const VideoLevel& level) {
  const int32_t values[] = {level.codec,           level.width,     level.height,      level.frameRate,
                            level.secondFrameRate, level.bitRate,   level.keyInterval, level.flag,
                            level.level,           level.reserved1, level.reserved2};
  for (int32_t v : values) I32(v);
  return *this;
}

void WriteHello(std::vector<uint8_t>& out, uint8_t connectKind, std::string_view udpIp, uint16_t udpPort) {
  FrameWriter(out, MsgType::Hello).U32(kMagic).U16(kVersion).U8(connectKind).U8(kPlatformPc).Str(udpIp).U16(udpPort);
}

void WriteLogin(std::vector<uint8_t>& out, const LoginInfo& login) {
  FrameWriter(out, MsgType::Login)
      .I64(login.userId)
      .Str(login.sessionId)
      .Str(login.padCode)
      .I32(login.businessType)
      .Level(login.level)
      .U8(login.autoQuality ? 1 : 0)
      .U8(login.holdVideo ? 1 : 0);
}

void WriteEmpty(std::vector<uint8_t>& out, MsgType type) { FrameWriter(out, type); }

void WritePing(std::vector<uint8_t>& out, uint32_t sequence, uint64_t timeUs) {
  FrameWriter(out, MsgType::Ping).U32(sequence).U64(timeUs);
}

void WriteSetVideoLevel(std::vector<uint8_t>& out, const VideoLevel& level, bool autoQuality) {
  FrameWriter(out, MsgType::SetVideoLevel).Level(level).U8(autoQuality ? 1 : 0);
}

void WriteU8Message(std::vector<uint8_t>& out, MsgType type, uint8_t value) { FrameWriter(out, type).U8(value); }

void WriteKey(std::vector<uint8_t>& out, int32_t action, int32_t code) {
  FrameWriter(out, MsgType::Key).I32(action).I32(code);
}

void WriteTouch(std::vector<uint8_t>& out, const TouchInput& touch) {
  FrameWriter w(out, MsgType::Touch);
  w.I32(touch.action).I32(touch.refWidth).I32(touch.refHeight).U8(static_cast<uint8_t>(touch.count));
  for (int i = 0; i < touch.count; ++i) w.I32(touch.x[i]).I32(touch.y[i]).F32(touch.pressure ? touch.pressure[i] : 0.f);
}

void WriteLocation(std::vector<uint8_t>& out, const float (&values)[8], std::string_view extra) {
  FrameWriter w(out, MsgType::Location);
  for (float v : values) w.F32(v);
  w.Str(extra);
}

void WriteAccelerometer(std::vector<uint8_t>& out, float x, float y, float z) {
  FrameWriter(out, MsgType::Accelerometer).F32(x).F32(y).F32(z);
}

void WriteText(std::vector<uint8_t>& out, MsgType type, std::string_view text) { FrameWriter(out, type).Str(text); }

void WriteTypedData(std::vector<uint8_t>& out, MsgType type, int32_t dataType, const void* data, size_t size) {
  FrameWriter(out, type).I32(dataType).Bytes(data, size);
}

void WriteKeyboardParams(std::vector<uint8_t>& out, int32_t mode, int32_t option) {
  FrameWriter(out, MsgType::KeyboardParams).I32(mode).I32(option);
}

}  // namespace qvplay::wire
