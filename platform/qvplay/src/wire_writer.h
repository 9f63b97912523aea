// Builds frames of the pad protocol into a byte vector (big-endian, length patched at the end).
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "qvplay/video_level.h"
#include "wire.h"

namespace qvplay::wire {

class FrameWriter {
 public:
  FrameWriter(std::vector<uint8_t>& out, MsgType type);
  ~FrameWriter();  // patches the payload length

  FrameWriter& U8(uint8_t v);
  FrameWriter& U16(uint16_t v);
  FrameWriter& U32(uint32_t v);
  FrameWriter& U64(uint64_t v);
  FrameWriter& I32(int32_t v) { return U32(static_cast<uint32_t>(v)); }
  FrameWriter& I64(int64_t v) { return U64(static_cast<uint64_t>(v)); }
  FrameWriter& F32(float v);
  FrameWriter& Str(std::string_view s);
  FrameWriter& Bytes(const void* data, size_t size);
  FrameWriter& Level(const VideoLevel& level);

 private:
  std::vector<uint8_t>& out_;
  size_t start_;
};

struct LoginInfo {
  int64_t userId = 0;
  std::string_view sessionId;
  std::string_view padCode;
  int32_t businessType = 0;
  VideoLevel level{};
  bool autoQuality = false;
  bool holdVideo = false;
};

struct TouchInput {
  int32_t action = 0;
  int32_t refWidth = 0;
  int32_t refHeight = 0;
  int count = 0;
  const int* x = nullptr;
  const int* y = nullptr;
  const float* pressure = nullptr;  // may be null: pressure 0
};

void WriteHello(std::vector<uint8_t>& out, uint8_t connectKind, std::string_view udpIp, uint16_t udpPort);
void WriteLogin(std::vector<uint8_t>& out, const LoginInfo& login);
void WriteEmpty(std::vector<uint8_t>& out, MsgType type);
void WritePing(std::vector<uint8_t>& out, uint32_t sequence, uint64_t timeUs);
void WriteSetVideoLevel(std::vector<uint8_t>& out, const VideoLevel& level, bool autoQuality);
void WriteU8Message(std::vector<uint8_t>& out, MsgType type, uint8_t value);
void WriteKey(std::vector<uint8_t>& out, int32_t action, int32_t code);
void WriteTouch(std::vector<uint8_t>& out, const TouchInput& touch);
void WriteLocation(std::vector<uint8_t>& out, const float (&values)[8], std::string_view extra);
void WriteAccelerometer(std::vector<uint8_t>& out, float x, float y, float z);
void WriteText(std::vector<uint8_t>& out, MsgType type, std::string_view text);
void WriteTypedData(std::vector<uint8_t>& out, MsgType type, int32_t dataType, const void* data, size_t size);
void WriteKeyboardParams(std::vector<uint8_t>& out, int32_t mode, int32_t option);

}  // namespace qvplay::wire
