// The streaming protocol's message numbers, codes and big-endian field codec.
#pragma once

#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zu::padsim::wire {

// Four bytes of payload length and two of type, as Frame writes them.
inline constexpr size_t kHeaderSize = 6;
inline constexpr uint32_t kMaxPayload = 4194304;
inline constexpr uint32_t kHelloMagic = 0x51565031;
inline constexpr uint16_t kVersion = 1;
inline constexpr int kMaxTouchPoints = 10;
inline constexpr size_t kLevelSize = 44;

// The 16-bit base matches the type field, and being unscoped lets the values pass as the uint16_t
// that Frame takes.
enum MessageType : uint16_t {
  kHello = 0x0001,
  kHelloAck = 0x0002,
  kLogin = 0x0003,
  kLoginAck = 0x0004,
  kBye = 0x0005,
  kSessionEnd = 0x0006,
  kPing = 0x0007,
  kPong = 0x0008,
  kVideoFrame = 0x0010,
  kKeyFrameRequest = 0x0011,
  kSetVideoLevel = 0x0012,
  kStreamControl = 0x0013,
  kKey = 0x0020,
  kTouch = 0x0021,
  kLocation = 0x0022,
  kAccelerometer = 0x0023,
  kText = 0x0024,
  kClipboard = 0x0025,
  kVideoIn = 0x0026,
  kAudioIn = 0x0027,
  kSdkInfo = 0x0028,
  kKeyboardParams = 0x0029,
  kControlAnswer = 0x002A,
  kControlRequest = 0x0040,
  kControlAuth = 0x0041,
  kControlTime = 0x0042,
  kCopyResult = 0x0043,
  kClipboardFromPad = 0x0044,
  kCursor = 0x0045,
  kSensorRequest = 0x0046,
  kRotation = 0x0047,
  kTransparent = 0x0048,
};

// Codes the pad answers or ends sessions with.
inline constexpr int kCodeFrameTooLong = 0x20001;
inline constexpr int kCodeUnknownType = 0x20002;
// The WebSocket decoder returns this and kCodeFrameTooLong as faults, where 0 means none, so
// neither may be 0.
inline constexpr int kCodeMalformed = 0x20003;
inline constexpr int kCodeVersionTooLow = 0x2000A;
inline constexpr int kCodeTakenOver = 0x30005;
inline constexpr int kCodeNotServedHere = 0x3000A;
inline constexpr int kCodeSessionRefused = 0x3000D;

// The connect kinds as HELLO carries them.
inline constexpr int kKindOldTcp = 1;
inline constexpr int kKindNewTcp = 2;
inline constexpr int kKindWebRtc = 3;

// UDP peer check datagrams.
inline constexpr char kProbeMagic[] = "QVPP";
// As with kProbeMagic, sizeof gives 5, since the array includes the closing NUL.
inline constexpr char kProbeAnswerMagic[] = "QVPA";

// Appends fields without padding or tags, so the order of calls is the layout and the reader must
// follow the same order.
class Writer {
 public:
  Writer& U8(uint8_t v) {
    bytes_.push_back(v);
    return *this;
  }
  Writer& U16(uint16_t v) { return Big(v, 2); }
  Writer& U32(uint32_t v) { return Big(v, 4); }
  Writer& U64(uint64_t v) { return Big(v, 8); }
  Writer& I32(int32_t v) { return U32(static_cast<uint32_t>(v)); }
  Writer& I64(int64_t v) { return U64(static_cast<uint64_t>(v)); }
  // Sends the float's bit pattern: 1.0f becomes 3F 80 00 00.
  Writer& F32(float v) {
    uint32_t bits;
    std::memcpy(&bits, &v, 4);
    return U32(bits);
  }
  // The length counts bytes, not characters: "ab" becomes 00 00 00 02 61 62.
  Writer& Str(std::string_view s) {
    U32(static_cast<uint32_t>(s.size()));
    return Bytes(s.data(), s.size());
  }
  // Writes no length, unlike Str, so the receiver must learn the size another way.
  Writer& Bytes(const void* data, size_t size) {
    const auto* p = static_cast<const uint8_t*>(data);
    bytes_.insert(bytes_.end(), p, p + size);
    return *this;
  }
  // A mutable reference, which lets Frame move the buffer out instead of copying it.
  std::vector<uint8_t>& Data() { return bytes_; }

 private:
  // Highest byte first, whatever the host's order: 0x0102 with n = 2 gives 01, then 02.
  Writer& Big(uint64_t v, int n) {
    for (int i = n - 1; i >= 0; --i) bytes_.push_back(static_cast<uint8_t>(v >> (8 * i)));
    return *this;
  }
  std::vector<uint8_t> bytes_;
};

// Reads fields in order; any read past the end marks the reader failed and returns zero values.
class Reader {
 public:
  // Does not own the bytes; they must outlive the reader.
  Reader(const uint8_t* data, size_t size) : p_(data), end_(data + size) {}
  uint8_t U8() { return static_cast<uint8_t>(Big(1)); }
  uint16_t U16() { return static_cast<uint16_t>(Big(2)); }
  uint32_t U32() { return static_cast<uint32_t>(Big(4)); }
  uint64_t U64() { return Big(8); }
  int32_t I32() { return static_cast<int32_t>(U32()); }
  int64_t I64() { return static_cast<int64_t>(U64()); }
  float F32() {
    const uint32_t bits = U32();
    float v;
    std::memcpy(&v, &bits, 4);
    return v;
  }
  std::string Str() {
    const uint32_t n = U32();
    // Compares with what is left before building the string, so a false length neither allocates
    // nor moves past the end.
    if (failed_ || n > Left()) {
      failed_ = true;
      return {};
    }
    std::string s(reinterpret_cast<const char*>(p_), n);
    p_ += n;
    return s;
  }
  size_t Left() const { return static_cast<size_t>(end_ - p_); }
  const uint8_t* Here() const { return p_; }
  // Lets Complete() accept trailing bytes, but does not clear an earlier failure.
  void SkipRest() { p_ = end_; }
  bool Failed() const { return failed_; }
  // True when every field was there and nothing is left over.
  bool Complete() const { return !failed_ && p_ == end_; }

 private:
  uint64_t Big(int n) {
    // Failure sticks: with three bytes left, U32 fails and consumes nothing, and a U8 after it
    // returns 0 too. A caller can thus read all fields and check once at the end.
    if (failed_ || Left() < static_cast<size_t>(n)) {
      failed_ = true;
      return 0;
    }
    uint64_t v = 0;
    for (int i = 0; i < n; ++i) v = (v << 8) | *p_++;
    return v;
  }
  const uint8_t* p_;
  const uint8_t* end_;
  bool failed_ = false;
};

// A whole frame: header and payload.
std::vector<uint8_t> Frame(uint16_t type, const std::vector<uint8_t>& payload);
// Copies the writer's bytes, so the writer can be used again.
std::vector<uint8_t> Frame(uint16_t type, Writer& payload);

}  // namespace zu::padsim::wire
