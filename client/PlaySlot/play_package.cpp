/*
 * Lays out outgoing packages and checks incoming ones against the same offsets. PlayPackage sizes
 * its buffer first and writes the header last, since the total length is taken from the buffer.
 * ReceivedPackage::Parse is the way from raw bytes to a readable package: it refuses bad lengths
 * and an open pad code before it copies anything out, and the accessors then read the bytes it
 * kept. Integers are copied in the machine's own byte order, so both sides must share it.
 */
#include "play_package.h"

#include <algorithm>
#include <cstring>

namespace play {
namespace {

// memcpy because a field may lie at an address not aligned for an int32.
std::int32_t ReadInt(const std::uint8_t* at) {
  std::int32_t v;
  std::memcpy(&v, at, sizeof(v));
  return v;
}

void WriteInt(std::uint8_t* at, std::int32_t v) { std::memcpy(at, &v, sizeof(v)); }

}  // namespace

// Gives the least payload Parse accepts for an id. The 0 for other ids lets a payload of any size
// through, as text has no fixed size.
std::size_t FixedRecordSize(std::int32_t id) {
  switch (id) {
    case kMainTouchEvent: return 20;  // int32 x4, float
    case kMainKeyEvent: return 8;     // int32 x2
    case kMainAccelerometer: return 12;
    case kMainLocation: return 8;
    default: return 0;
  }
}

PlayPackage::PlayPackage(std::int32_t id, std::string_view padCode) {
  bytes_.assign(kHeaderSize, 0);
  WriteHeader(id, padCode);
}

PlayPackage::PlayPackage(std::int32_t id, std::string_view padCode, std::string_view payload) {
  // An empty payload gets no closing NUL, so the total stays 36; "hello" gives 36 + 5 + 1 = 42.
  if (payload.empty()) {
    bytes_.assign(kHeaderSize, 0);
  } else {
    bytes_.assign(kHeaderSize + payload.size() + 1, 0);
    std::memcpy(bytes_.data() + kHeaderSize, payload.data(), payload.size());
  }
  WriteHeader(id, padCode);
}

// Puts kind, length and a reserved word, 4 bytes each, before the data. With 11 data bytes the
// total is 36 + 12 + 11 + 1 = 60.
PlayPackage PlayPackage::Frame(std::int32_t id, std::string_view padCode, std::int32_t kind, const char* data,
                               std::int32_t length) {
  PlayPackage p;
  // Null data or a length of zero or less becomes an empty frame, so the length written always
  // matches the bytes copied.
  const std::size_t n = data && length > 0 ? static_cast<std::size_t>(length) : 0;
  p.bytes_.assign(kHeaderSize + kFramePrefixSize + n + 1, 0);
  std::uint8_t* prefix = p.bytes_.data() + kHeaderSize;
  WriteInt(prefix, kind);
  WriteInt(prefix + 4, static_cast<std::int32_t>(n));
  // The reserved word stays 0: no pointer crosses the processes.
  if (n) std::memcpy(prefix + kFramePrefixSize, data, n);
  p.WriteHeader(id, padCode);
  return p;
}

void PlayPackage::WriteHeader(std::int32_t id, std::string_view padCode) {
  std::uint8_t* h = bytes_.data();
  WriteInt(h, id);
  // ShmSlot::Write skips this byte when it copies and sets the slot's own flag last, so a reader
  // never sees a half-written package as ready.
  h[kFlagOffset] = 1;
  std::memset(h + kPadCodeOffset, 0, kPadCodeField);
  // At most 19 bytes are copied over the zeroed field, which leaves the NUL that Parse insists on.
  std::memcpy(h + kPadCodeOffset, padCode.data(), std::min(padCode.size(), kPadCodeField - 1));
  // Sizes above the slot are refused by the writer; the field keeps 32 bits.
  WriteInt(h + kTotalLengthOffset, static_cast<std::int32_t>(std::min<std::size_t>(bytes_.size(), INT32_MAX)));
  WriteInt(h + kReservedOffset, 0);
}

std::int32_t PlayPackage::Id() const { return ReadInt(bytes_.data()); }

std::string PlayPackage::PadCode() const {
  const char* p = reinterpret_cast<const char*>(bytes_.data() + kPadCodeOffset);
  return std::string(p, strnlen(p, kPadCodeField));
}

const char* PackageFaultText(PackageFault fault) {
  switch (fault) {
    case PackageFault::kNone: return "none";
    case PackageFault::kTooShort: return "shorter than its header";
    case PackageFault::kTooLong: return "longer than the slot";
    case PackageFault::kLengthMismatch: return "total length does not match";
    case PackageFault::kPadCodeOpen: return "pad code without end";
    case PackageFault::kFrameTooShort: return "frame longer than its payload";
    case PackageFault::kRecordTooShort: return "record longer than its payload";
  }
  return "unknown";
}

std::optional<ReceivedPackage> ReceivedPackage::Parse(const std::uint8_t* data, std::size_t size, PackageFault* fault) {
  if (!data) {
    if (fault) *fault = PackageFault::kTooShort;
    return std::nullopt;
  }
  return Parse(std::vector<std::uint8_t>(data, data + size), fault);
}

// Takes the bytes by value and keeps them in the result, so later reads see exactly what was
// checked. The order matters: size and total are settled before any field past the header is read.
std::optional<ReceivedPackage> ReceivedPackage::Parse(std::vector<std::uint8_t> bytes, PackageFault* fault) {
  const std::uint8_t* data = bytes.data();
  const std::size_t size = bytes.size();
  auto refuse = [fault](PackageFault f) {
    if (fault) *fault = f;
    return std::nullopt;
  };
  if (fault) *fault = PackageFault::kNone;
  if (size < kHeaderSize) return refuse(PackageFault::kTooShort);
  if (size > kSlotSize) return refuse(PackageFault::kTooLong);
  const std::int32_t total = ReadInt(data + kTotalLengthOffset);
  // Compared while still signed: a total of -1 is too short here, but cast to size_t it would look
  // huge.
  if (total < static_cast<std::int32_t>(kHeaderSize)) return refuse(PackageFault::kTooShort);
  if (static_cast<std::size_t>(total) > kSlotSize) return refuse(PackageFault::kTooLong);
  if (static_cast<std::size_t>(total) != size) return refuse(PackageFault::kLengthMismatch);
  const char* code = reinterpret_cast<const char*>(data + kPadCodeOffset);
  const std::size_t codeLength = strnlen(code, kPadCodeField);
  if (codeLength == kPadCodeField) return refuse(PackageFault::kPadCodeOpen);

  const std::int32_t id = ReadInt(data);
  const std::size_t payload = size - kHeaderSize;
  if (id == kMainVideo || id == kMainAudio) {
    if (payload < kFramePrefixSize) return refuse(PackageFault::kFrameTooShort);
    // The length is the second word of the frame prefix. A 60-byte package has 24 payload bytes,
    // so up to 12 may be claimed; the closing NUL is not required.
    const std::int32_t length = ReadInt(data + kHeaderSize + 4);
    if (length < 0 || static_cast<std::size_t>(length) > payload - kFramePrefixSize)
      return refuse(PackageFault::kFrameTooShort);
  }
  // Only a lower limit, because the sender adds a NUL: a touch record arrives as 21 bytes for its
  // 20.
  if (payload < FixedRecordSize(id)) return refuse(PackageFault::kRecordTooShort);

  ReceivedPackage p;
  p.id_ = id;
  p.padCode_.assign(code, codeLength);
  p.bytes_ = std::move(bytes);
  return p;
}

std::string_view ReceivedPackage::Text() const {
  if (bytes_.size() <= kHeaderSize) return {};
  const char* p = reinterpret_cast<const char*>(bytes_.data() + kHeaderSize);
  // The search is bounded because Parse does not require the payload to end with a NUL.
  return std::string_view(p, strnlen(p, bytes_.size() - kHeaderSize));
}

std::int32_t ReceivedPackage::FrameKind() const {
  return bytes_.size() >= kHeaderSize + kFramePrefixSize ? ReadInt(bytes_.data() + kHeaderSize) : 0;
}

std::string_view ReceivedPackage::FrameData() const {
  if (bytes_.size() < kHeaderSize + kFramePrefixSize) return {};
  const std::int32_t length = ReadInt(bytes_.data() + kHeaderSize + 4);
  const std::size_t room = bytes_.size() - kHeaderSize - kFramePrefixSize;
  // Parse checks this length for video and audio ids only, so it is limited again here for a
  // package of any other id.
  return std::string_view(reinterpret_cast<const char*>(bytes_.data() + kHeaderSize + kFramePrefixSize),
                          length < 0 ? 0 : std::min(static_cast<std::size_t>(length), room));
}

// A field past the end reads as 0. In a 57-byte touch package index 4 covers bytes 52 to 55, while
// index 5 would need 60 bytes.
std::int32_t ReceivedPackage::IntAt(std::size_t index) const {
  const std::size_t at = kHeaderSize + index * 4;
  return at + 4 <= bytes_.size() ? ReadInt(bytes_.data() + at) : 0;
}

// Shares the 4-byte index with IntAt, so the float of a touch record, after four ints, is at index
// 4.
float ReceivedPackage::FloatAt(std::size_t index) const {
  const std::size_t at = kHeaderSize + index * 4;
  float v = 0;
  if (at + 4 <= bytes_.size()) std::memcpy(&v, bytes_.data() + at, sizeof(v));
  return v;
}

}  // namespace play
