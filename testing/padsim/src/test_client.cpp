/*
 * Plays the client's side of the pad protocol on a blocking socket and decodes the video it
 * receives. Connect prepares the transport, which for WebRtc means a UDP probe, a TCP connection
 * and a WebSocket upgrade, and Login then exchanges hello and login. Received bytes collect in one
 * buffer that Fill extends and TakeMessage cuts into messages; Next, NextOf and Login build on
 * these two. ParseVideoFrame splits a frame message, and its data goes to TestDecoder, whose
 * pixels a test can compare with Near.
 */
#include "test_client.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavutil/frame.h>
}
#include <libyuv/convert_argb.h>

#include <cstdlib>
#include <random>

#include "websocket.h"

namespace zu::padsim::test {
namespace {

// The host has to be a numeric IPv4 address, since inet_pton looks up no names. Returns -1 if the
// connection is refused.
int ConnectTcp(const std::string& host, int port) {
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(static_cast<uint16_t>(port));
  inet_pton(AF_INET, host.c_str(), &address.sin_addr);
  const int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
    close(fd);
    return -1;
  }
  // Without this, small messages such as a ping could be held back until earlier data is
  // acknowledged, which would distort timed tests.
  const int one = 1;
  setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
  return fd;
}

// Also true when the peer has closed or the socket has failed; the recv that follows tells these
// apart.
bool WaitReadable(int fd, milliseconds timeout) {
  pollfd p{fd, POLLIN, 0};
  return poll(&p, 1, static_cast<int>(timeout.count())) > 0;
}

// Probes every 300 ms until the peer answers or the wait is over.
bool Probe(const std::string& host, int port, const std::string& padCode, milliseconds wait) {
  const int fd = socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(static_cast<uint16_t>(port));
  inet_pton(AF_INET, host.c_str(), &address.sin_addr);
  // Connecting a UDP socket sends nothing. It fixes the peer, so recv takes datagrams from that
  // address only.
  connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
  wire::Writer w;
  w.Bytes(wire::kProbeMagic, 4).U32(0xC0FFEE).Str(padCode);
  bool answered = false;
  const auto until = std::chrono::steady_clock::now() + wait;
  while (!answered && std::chrono::steady_clock::now() < until) {
    send(fd, w.Data().data(), w.Data().size(), 0);
    if (!WaitReadable(fd, milliseconds(300))) continue;
    // Twice the 8 bytes of a proper answer, so that a longer datagram is seen as wrong and not cut
    // to a fitting length. The answer is a magic of four bytes and the number sent in the probe.
    uint8_t answer[16];
    const ssize_t n = recv(fd, answer, sizeof answer, 0);
    answered =
        n == 8 && std::memcmp(answer, wire::kProbeAnswerMagic, 4) == 0 && wire::Reader(answer + 4, 4).U32() == 0xC0FFEE;
  }
  close(fd);
  return answered;
}

bool Upgrade(int fd, const std::string& host, int port) {
  const std::string key = "dGhlIHNhbXBsZSBub25jZQ==";
  const std::string request = "GET /qvplay HTTP/1.1\r\nHost: " + host + ":" + std::to_string(port) +
                              "\r\nUpgrade: websocket\r\nConnection: Upgrade\r\nSec-WebSocket-Key: " + key +
                              "\r\nSec-WebSocket-Version: 13\r\nSec-WebSocket-Protocol: qvplay.1\r\n\r\n";
  send(fd, request.data(), request.size(), MSG_NOSIGNAL);
  std::string answer;
  // The 3000 ms apply to each byte, not to the answer as a whole.
  while (answer.find("\r\n\r\n") == std::string::npos) {
    if (!WaitReadable(fd, milliseconds(3000))) return false;
    char c;
    if (recv(fd, &c, 1, 0) != 1) return false;  // byte by byte: nothing past the header is taken
    answer += c;
  }
  return answer.rfind("HTTP/1.1 101", 0) == 0 &&
         answer.find("Sec-WebSocket-Accept: " + ws::AcceptValue(key) + "\r\n") != std::string::npos &&
         answer.find("Sec-WebSocket-Protocol: qvplay.1\r\n") != std::string::npos;
}

}  // namespace

// Lists the fields in the order they are sent, with the frame rate twice: Level(2, 288, 512, 20,
// 512, 2) gives 2, 288, 512, 20, 20, 512, 60, 1, 2, 100, 50.
std::array<int32_t, 11> Level(int codec, int width, int height, int fps, int kbps, int number) {
  return {codec, width, height, fps, fps, kbps, 60, 1, number, 100, 50};
}

// Returns null if any step fails. For WebRtc the probe comes first, so without an answer no TCP
// connection is tried.
std::unique_ptr<TestClient> TestClient::Connect(const std::string& host, const PadPorts& ports, ConnectKind kind,
                                                const std::string& padCode, milliseconds probeWait) {
  if (kind == ConnectKind::WebRtc && !Probe(host, ports.udp, padCode, probeWait)) return nullptr;
  const int fd = ConnectTcp(host, ports.Port(kind));
  if (fd < 0) return nullptr;
  if (kind == ConnectKind::WebRtc && !Upgrade(fd, host, ports.webSocket)) {
    // No client owns the socket yet, so it has to be closed here.
    close(fd);
    return nullptr;
  }
  return std::unique_ptr<TestClient>(new TestClient(fd, kind));
}

TestClient::~TestClient() { close(fd_); }

// Takes a complete message with its header and checks nothing, so tests can also send malformed
// ones.
void TestClient::SendRaw(const std::vector<uint8_t>& frame) {
  std::vector<uint8_t> bytes = frame;
  if (kind_ == ConnectKind::WebRtc) {
    bytes = ws::Encode(ws::kOpBinary, frame.data(), frame.size());
    // Client messages are masked: set the bit and put a key before the payload.
    const size_t header = bytes.size() - frame.size();
    bytes[1] |= 0x80;
    const uint8_t mask[4] = {0x12, 0x34, 0x56, 0x78};
    bytes.insert(bytes.begin() + static_cast<std::ptrdiff_t>(header), mask, mask + 4);
    // The payload now starts after the header and the four bytes of the key. For a message of 10
    // bytes the WebSocket header takes 2, so the payload begins at index 6.
    for (size_t i = 0; i < frame.size(); ++i) bytes[header + 4 + i] ^= mask[i % 4];
  }
  // MSG_NOSIGNAL makes writing to a closed connection an error instead of a signal that would end
  // the test program.
  send(fd_, bytes.data(), bytes.size(), MSG_NOSIGNAL);
}

void TestClient::Send(uint16_t type, wire::Writer& payload) { SendRaw(wire::Frame(type, payload)); }

void TestClient::Send(uint16_t type) {
  wire::Writer empty;
  Send(type, empty);
}

// Does one read of at most 64 KiB. False means that nothing came in time or that the connection
// ended; closed_ is set in the second case and stays set, while bytes already buffered can still
// be taken.
bool TestClient::Fill(milliseconds timeout) {
  if (closed_ || !WaitReadable(fd_, timeout)) return false;
  uint8_t buffer[65536];
  const ssize_t n = recv(fd_, buffer, sizeof buffer, 0);
  if (n <= 0) {
    closed_ = true;
    return false;
  }
  in_.insert(in_.end(), buffer, buffer + n);
  return true;
}

// Takes one message from the front of the buffer, or returns nothing and leaves the buffer alone
// while the message is incomplete. On plain TCP, length is everything buffered; on WebRtc it is
// the payload length of the first WebSocket frame.
std::optional<Message> TestClient::TakeMessage() {
  size_t offset = 0, length = in_.size();
  if (kind_ == ConnectKind::WebRtc) {
    if (in_.size() < 2) return std::nullopt;
    // Lengths up to 125 stand here directly; 126 says that two more bytes hold the length and 127
    // that eight do, high byte first. For 300 bytes that is 126, 0x01, 0x2C, and the payload
    // starts at offset 4.
    length = in_[1] & 0x7F;
    offset = 2;
    if (length == 126) {
      if (in_.size() < 4) return std::nullopt;
      length = (size_t{in_[2]} << 8) | in_[3];
      offset = 4;
    } else if (length == 127) {
      if (in_.size() < 10) return std::nullopt;
      length = 0;
      for (int i = 0; i < 8; ++i) length = (length << 8) | in_[2 + i];
      offset = 10;
    }
    if (in_.size() < offset + length) return std::nullopt;
  }
  if (length < wire::kHeaderSize) return std::nullopt;
  wire::Reader header(in_.data() + offset, wire::kHeaderSize);
  Message m;
  const uint32_t payload = header.U32();
  m.type = header.U16();
  if (payload > wire::kMaxPayload) {
    // Handed on as it is, so tests see the bad header the pad sent.
    m.beyondLimit = true;
    m.payload.assign(in_.begin() + static_cast<std::ptrdiff_t>(offset + wire::kHeaderSize), in_.end());
    // After such a length there is no telling where the next message starts, so nothing is kept.
    in_.clear();
    return m;
  }
  if (length < wire::kHeaderSize + payload) return std::nullopt;
  const auto begin = in_.begin() + static_cast<std::ptrdiff_t>(offset + wire::kHeaderSize);
  m.payload.assign(begin, begin + payload);
  // The payload has been copied by now, as erasing invalidates begin. A WebSocket message is
  // removed by the length of its frame, a TCP one by the length in its own header.
  in_.erase(in_.begin(), kind_ == ConnectKind::WebRtc ? in_.begin() + static_cast<std::ptrdiff_t>(offset + length)
                                                      : begin + payload);
  return m;
}

std::optional<Message> TestClient::Next(milliseconds timeout) {
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  for (;;) {
    // Buffered messages come before the socket, so they are returned even with a timeout of zero
    // or after the close.
    if (auto m = TakeMessage()) return m;
    const auto left = std::chrono::duration_cast<milliseconds>(deadline - std::chrono::steady_clock::now());
    // At the deadline what has already arrived is still read.
    if (!Fill(std::max(left, milliseconds(0)))) return std::nullopt;
    // Without this exit, a peer sending an endless message in small pieces could stretch the wait
    // past its deadline.
    if (left.count() <= 0) return TakeMessage();
  }
}

// Messages of other types are dropped for good. One deadline covers the whole search, and the
// result is empty on timeout or close.
std::optional<Message> TestClient::NextOf(uint16_t type, milliseconds timeout) {
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  for (;;) {
    const auto left = std::chrono::duration_cast<milliseconds>(deadline - std::chrono::steady_clock::now());
    auto m = Next(std::max(left, milliseconds(0)));
    if (!m || m->type == type) return m;
  }
}

// Throws away everything received, including whole messages, so read what matters before calling
// this.
bool TestClient::WaitClosed(milliseconds timeout) {
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  while (!closed_) {
    in_.clear();
    const auto left = std::chrono::duration_cast<milliseconds>(deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) return false;
    Fill(left);
  }
  return true;
}

// Returns 0 once logged in, the pad's code if the hello or the login is refused, and -1 if an
// answer does not come. After a refused hello no login is sent.
int TestClient::Login(const std::string& sessionId, const std::string& padCode, const std::array<int32_t, 11>& level,
                      bool holdVideo) {
  wire::Writer hello;
  hello.U32(wire::kHelloMagic).U16(wire::kVersion).U8(static_cast<uint8_t>(kind_)).U8(4).Str("").U16(0);
  Send(wire::kHello, hello);
  auto ack = NextOf(wire::kHelloAck);
  if (!ack) return -1;
  if (const int result = ack->Read().I32()) return result;
  wire::Writer login;
  login.I64(7).Str(sessionId).Str(padCode).I32(1);
  for (int32_t v : level) login.I32(v);
  // The second byte asks the pad to hold its video until a kStreamControl message turns it on.
  login.U8(0).U8(holdVideo ? 1 : 0);
  Send(wire::kLogin, login);
  auto loginAck = NextOf(wire::kLoginAck);
  return loginAck ? loginAck->Read().I32() : -1;
}

// Codec 10 selects H.265 and any other number H.264.
TestDecoder::TestDecoder(int codec) {
  const AVCodec* c = avcodec_find_decoder(codec == 10 ? AV_CODEC_ID_HEVC : AV_CODEC_ID_H264);
  context_ = avcodec_alloc_context3(c);
  // Low delay and a single thread let a picture come out right after its packet. Decode relies on
  // that, as it asks for a picture only once.
  context_->flags |= AV_CODEC_FLAG_LOW_DELAY;
  context_->thread_count = 1;
  avcodec_open2(context_, c, nullptr);
  frame_ = av_frame_alloc();
  packet_ = av_packet_alloc();
}

TestDecoder::~TestDecoder() {
  av_packet_free(&packet_);
  av_frame_free(&frame_);
  avcodec_free_context(&context_);
}

// Expects one whole encoded frame and one picture from it. On failure the size and pixels of the
// last good picture stay in place.
bool TestDecoder::Decode(const uint8_t* data, size_t size) {
  packet_->data = const_cast<uint8_t*>(data);
  packet_->size = static_cast<int>(size);
  if (avcodec_send_packet(context_, packet_) < 0) return false;
  if (avcodec_receive_frame(context_, frame_) < 0) return false;
  width_ = frame_->width;
  height_ = frame_->height;
  bgra_.resize(static_cast<size_t>(width_) * height_ * 4);
  libyuv::I420ToARGB(frame_->data[0], frame_->linesize[0], frame_->data[1], frame_->linesize[1], frame_->data[2],
                     frame_->linesize[2], bgra_.data(), width_ * 4, width_, height_);
  return true;
}

// The bytes lie in the order blue, green, red, alpha and are returned as 0xRRGGBB. The position is
// not checked and must lie within the last decoded picture.
uint32_t TestDecoder::Pixel(int x, int y) const {
  const uint8_t* p = bgra_.data() + (static_cast<size_t>(y) * width_ + x) * 4;
  return (uint32_t{p[2]} << 16) | (uint32_t{p[1]} << 8) | p[0];
}

// Compares each colour channel by itself: with a tolerance of 8, 0x102030 is near 0x182030 but not
// near 0x192030.
bool Near(uint32_t a, uint32_t b, int tolerance) {
  for (int shift = 0; shift <= 16; shift += 8)
    if (std::abs(static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF)) > tolerance)
      return false;
  return true;
}

// The fixed fields take 18 bytes and the rest is the encoded picture. The result's data is a
// pointer, not a copy, so keep the message while using it.
VideoFrameHeader ParseVideoFrame(const Message& m) {
  wire::Reader r = m.Read();
  VideoFrameHeader h{};
  h.codec = r.U8();
  h.flags = r.U8();
  h.width = r.U16();
  h.height = r.U16();
  h.captureUs = r.U64();
  h.number = r.U32();
  h.data = r.Here();
  h.size = r.Left();
  return h;
}

}  // namespace zu::padsim::test
