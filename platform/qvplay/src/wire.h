// Frame layout and message numbers of the pad protocol (PROTOCOL.md beside this folder).
#pragma once

#include <cstddef>
#include <cstdint>

namespace qvplay::wire {

inline constexpr uint32_t kMagic = 0x51565031;  // "QVP1"
inline constexpr uint16_t kVersion = 1;
inline constexpr uint8_t kPlatformPc = 4;
inline constexpr size_t kHeaderSize = 6;
inline constexpr uint32_t kMaxPayload = 4u << 20;
inline constexpr int kMaxTouchPoints = 10;
inline constexpr size_t kLevelSize = 11 * 4;

enum class MsgType : uint16_t {
  Hello = 0x0001,
  HelloAck = 0x0002,
  Login = 0x0003,
  LoginAck = 0x0004,
  Bye = 0x0005,
  SessionEnd = 0x0006,
  Ping = 0x0007,
  Pong = 0x0008,

  VideoFrame = 0x0010,
  KeyFrameRequest = 0x0011,
  SetVideoLevel = 0x0012,
  StreamControl = 0x0013,

  Key = 0x0020,
  Touch = 0x0021,
  Location = 0x0022,
  Accelerometer = 0x0023,
  Text = 0x0024,
  Clipboard = 0x0025,
  VideoIn = 0x0026,
  AudioIn = 0x0027,
  SdkInfo = 0x0028,
  KeyboardParams = 0x0029,
  ControlAnswer = 0x002A,

  ControlRequest = 0x0040,
  ControlAuth = 0x0041,
  ControlTime = 0x0042,
  CopyResult = 0x0043,
  ClipboardFromPad = 0x0044,
  Cursor = 0x0045,
  SensorRequest = 0x0046,
  Rotation = 0x0047,
  Transparent = 0x0048,
};

// Types a pad may send to a client.
bool IsPadMessage(uint16_t type);

inline constexpr uint8_t kVideoKeyFrame = 0x01;

}  // namespace qvplay::wire
