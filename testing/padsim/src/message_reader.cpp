/*
 * Turns the client's bytes into ClientMessage values. MessageReader gathers stream pieces in a
 * buffer and cuts out whole frames by their header, while ParseClientFrame takes one frame that is
 * already complete. Both check the declared length and pass the payload to ParseClientMessage,
 * which reads the fields in wire order and leaves most checking to a single test at the end. A
 * fault comes back as a wire code, and the stream reader keeps it for good.
 */
#include "message_reader.h"

#include <algorithm>

#include "wire.h"

namespace zu::padsim {
namespace {

void ReadLevel(wire::Reader& r, std::array<int32_t, 11>& level) {
  for (auto& v : level) v = r.I32();
}

void ReadText(wire::Reader& r, ClientMessage& out) { out.text = r.Str(); }

}  // namespace

int ParseClientMessage(uint16_t type, const uint8_t* payload, size_t size, ClientMessage& out) {
  // Clearing first lets a caller reuse one message without old points or text showing through.
  // After a fault, out may be partly filled and must not be used.
  out = ClientMessage{};
  out.type = type;
  wire::Reader r(payload, size);
  auto& n = out.ints;
  switch (type) {
    case wire::kHello:
      n[0] = r.U32();
      n[1] = r.U16();
      n[2] = r.U8();
      n[3] = r.U8();
      out.text = r.Str();
      n[4] = r.U16();
      break;
    case wire::kLogin:
      out.userId = r.I64();
      out.text = r.Str();
      out.text2 = r.Str();
      n[0] = r.I32();
      ReadLevel(r, out.level);
      n[1] = r.U8();
      n[2] = r.U8();
      break;
    case wire::kBye:
    case wire::kKeyFrameRequest: break;
    case wire::kPing:
      // The two reads only move the reader on, so that Complete() can check the length of 4 + 8 =
      // 12 bytes. The copy happens before that check, hence the cap at 12 and at size.
      r.U32();
      r.U64();
      out.raw.assign(payload, payload + std::min<size_t>(size, 12));
      break;
    case wire::kSetVideoLevel:
      ReadLevel(r, out.level);
      n[0] = r.U8();
      break;
    case wire::kStreamControl:
    case wire::kControlAnswer: n[0] = r.U8(); break;
    case wire::kKey:
    case wire::kKeyboardParams:
      n[0] = r.I32();
      n[1] = r.I32();
      break;
    case wire::kTouch: {
      n[0] = r.I32();
      n[1] = r.I32();
      n[2] = r.I32();
      const int count = r.U8();
      // The count is one byte and may claim up to 255 points, so it is held to the limit before
      // the loop. The loop also ends at the first failed read; the point pushed by then does no
      // harm, as the message is rejected below.
      if (count > wire::kMaxTouchPoints) return wire::kCodeMalformed;
      for (int i = 0; i < count && !r.Failed(); ++i) {
        TouchPoint p;
        p.x = r.I32();
        p.y = r.I32();
        p.pressure = r.F32();
        out.points.push_back(p);
      }
      break;
    }
    case wire::kLocation:
      for (int i = 0; i < 8; ++i) out.values.push_back(r.F32());
      ReadText(r, out);
      break;
    case wire::kAccelerometer:
      for (int i = 0; i < 3; ++i) out.values.push_back(r.F32());
      break;
    case wire::kText:
    case wire::kClipboard:
    case wire::kSdkInfo: ReadText(r, out); break;
    case wire::kVideoIn:
    case wire::kAudioIn:
      n[0] = r.I32();
      // Size and bytes must be taken before SkipRest, which moves past them so that Complete()
      // finds nothing left over.
      out.dataSize = r.Left();
      out.raw.assign(r.Here(), r.Here() + r.Left());
      r.SkipRest();
      break;
    default: return wire::kCodeUnknownType;
  }
  // Both a read past the end and unread trailing bytes end up here as malformed.
  return r.Complete() ? 0 : wire::kCodeMalformed;
}

int ParseClientFrame(const uint8_t* data, size_t size, ClientMessage& out) {
  if (size < wire::kHeaderSize) return wire::kCodeMalformed;
  wire::Reader r(data, wire::kHeaderSize);
  const uint32_t length = r.U32();
  const uint16_t type = r.U16();
  if (length > wire::kMaxPayload) return wire::kCodeFrameTooLong;
  // The subtraction cannot wrap, because size was checked against the header above.
  if (length != size - wire::kHeaderSize) return wire::kCodeMalformed;
  return ParseClientMessage(type, data + wire::kHeaderSize, length, out);
}

int MessageReader::Feed(const uint8_t* data, size_t size, const std::function<void(const ClientMessage&)>& onMessage) {
  if (fault_) return fault_;
  buffer_.insert(buffer_.end(), data, data + size);
  ClientMessage message;
  while (buffer_.size() - consumed_ >= wire::kHeaderSize) {
    wire::Reader header(buffer_.data() + consumed_, wire::kHeaderSize);
    const uint32_t length = header.U32();
    const uint16_t type = header.U16();
    // Tested as soon as the header is in, so the reader never buffers the body of an oversized
    // frame while waiting for its end.
    if (length > wire::kMaxPayload) return fault_ = wire::kCodeFrameTooLong;
    if (buffer_.size() - consumed_ - wire::kHeaderSize < length) break;
    const int code = ParseClientMessage(type, buffer_.data() + consumed_ + wire::kHeaderSize, length, message);
    if (code) return fault_ = code;
    // The frame counts as consumed before the callback runs. The message passed is reused for the
    // next frame, so a callback that needs it later must copy it.
    consumed_ += wire::kHeaderSize + length;
    onMessage(message);
  }
  // Keep only the unread tail, so the buffer never holds more than one frame.
  if (consumed_ > 0) {
    buffer_.erase(buffer_.begin(), buffer_.begin() + static_cast<std::ptrdiff_t>(consumed_));
    consumed_ = 0;
  }
  return 0;
}

}  // namespace zu::padsim
