// The client side of the protocol, just enough to test the simulator: connect by any kind, hello,
// login, send messages, read frames with a deadline, decode video with libavcodec.
#pragma once

#include <array>
#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "padsim/simulator.h"
#include "wire.h"

struct AVCodecContext;
struct AVFrame;
struct AVPacket;

namespace zu::padsim::test {

using std::chrono::milliseconds;

struct Message {
  uint16_t type = 0;
  std::vector<uint8_t> payload;
  bool beyondLimit = false;  // the header announced more than the limit; payload: all bytes after it
  wire::Reader Read() const { return wire::Reader(payload.data(), payload.size()); }
};

std::array<int32_t, 11> Level(int codec, int width, int height, int fps, int kbps, int number = 1);

class TestClient {
 public:
  // nullptr when the node does not answer (refused connect, no probe answer within probeWait, refused
  // upgrade). A loaded machine can hold the peer's answer for a while: a probe expected to be answered waits.
  static std::unique_ptr<TestClient> Connect(const std::string& host, const PadPorts& ports, ConnectKind kind,
                                             const std::string& padCode,
                                             std::chrono::milliseconds probeWait = std::chrono::seconds(5));
  ~TestClient();

  void Send(uint16_t type, wire::Writer& payload);
  void Send(uint16_t type);
  void SendRaw(const std::vector<uint8_t>& frame);  // one frame (wrapped in a WebSocket message for kind 3)
  // The next message, or nullopt at the deadline or when the connection closed.
  std::optional<Message> Next(milliseconds timeout = milliseconds(5000));
  // The next message of this type; others in between are dropped.
  std::optional<Message> NextOf(uint16_t type, milliseconds timeout = milliseconds(5000));
  // True when the pad closes the connection before the deadline (messages before it are dropped).
  bool WaitClosed(milliseconds timeout = milliseconds(5000));

  // HELLO then LOGIN; the LOGIN_ACK result (or -1 when none came).
  int Login(const std::string& sessionId, const std::string& padCode,
            const std::array<int32_t, 11>& level = Level(2, 720, 1280, 20, 4096), bool holdVideo = false);

 private:
  TestClient(int fd, ConnectKind kind) : fd_(fd), kind_(kind) {}
  bool Fill(milliseconds timeout);  // reads more bytes; false at the deadline or on close
  std::optional<Message> TakeMessage();
  int fd_;
  ConnectKind kind_;
  std::vector<uint8_t> in_;
  bool closed_ = false;
};

// Decodes access units; Decode returns the picture as 0xRRGGBB pixels when one came out.
class TestDecoder {
 public:
  explicit TestDecoder(int codec);
  ~TestDecoder();
  bool Decode(const uint8_t* data, size_t size);
  int Width() const { return width_; }
  int Height() const { return height_; }
  uint32_t Pixel(int x, int y) const;  // of the last picture

 private:
  AVCodecContext* context_ = nullptr;
  AVFrame* frame_ = nullptr;
  AVPacket* packet_ = nullptr;
  int width_ = 0, height_ = 0;
  std::vector<uint8_t> bgra_;
};

// True when each channel of a and b differ by at most `tolerance`.
bool Near(uint32_t a, uint32_t b, int tolerance = 24);

struct VideoFrameHeader {
  int codec, flags, width, height;
  uint64_t captureUs;
  uint32_t number;
  const uint8_t* data;
  size_t size;
};
VideoFrameHeader ParseVideoFrame(const Message& m);

}  // namespace zu::padsim::test
