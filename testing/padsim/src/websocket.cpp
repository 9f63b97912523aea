/*
 * Takes a connection from its HTTP upgrade request to WebSocket messages. Handshake gathers bytes
 * up to the request's blank line, prepares the response and hands on what followed; those bytes
 * are the start of the message stream, so Decoder needs them before later input. Both keep partial
 * input between calls, and a refusal or fault is final. Encode frames the pad's own messages and
 * keeps no state.
 */
#include "websocket.h"

#include <openssl/evp.h>
#include <openssl/sha.h>

#include <algorithm>
#include <cctype>

#include "wire.h"

namespace zu::padsim::ws {
namespace {

std::string Lower(std::string s) {
  for (auto& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

std::string Trim(const std::string& s) {
  const auto b = s.find_first_not_of(" \t");
  if (b == std::string::npos) return {};
  return s.substr(b, s.find_last_not_of(" \t") - b + 1);
}

// `token` must be lower case, as only the list is lowered. "keep-alive, Upgrade" is compared as
// "keep-alive" and "upgrade", whole entries only.
bool HasToken(const std::string& value, const std::string& token) {
  size_t start = 0;
  const std::string v = Lower(value);
  while (start <= v.size()) {
    const size_t comma = std::min(v.find(',', start), v.size());
    if (Trim(v.substr(start, comma - start)) == token) return true;
    start = comma + 1;
  }
  return false;
}

}  // namespace

std::string AcceptValue(const std::string& key) {
  const std::string joined = key + "258EAFA5-E914-47DA-95CA-C5AB0DC85B11";
  unsigned char digest[SHA_DIGEST_LENGTH];
  SHA1(reinterpret_cast<const unsigned char*>(joined.data()), joined.size(), digest);
  unsigned char out[64];
  // The 20 digest bytes become 28 characters; the closing NUL that EVP_EncodeBlock adds is not
  // counted in n.
  const int n = EVP_EncodeBlock(out, digest, SHA_DIGEST_LENGTH);
  return std::string(reinterpret_cast<char*>(out), static_cast<size_t>(n));
}

Handshake::State Handshake::Feed(const uint8_t* data, size_t size, std::vector<uint8_t>& rest) {
  if (state_ != State::NeedMore) return state_;
  const size_t before = buffer_.size();
  buffer_.append(reinterpret_cast<const char*>(data), size);
  // Starts three bytes back because the four-byte blank line can be split between calls, "\r\n\r"
  // before and "\n" now.
  const size_t end = buffer_.find("\r\n\r\n", before >= 3 ? before - 3 : 0);
  if (end == std::string::npos) {
    if (buffer_.size() > kMaxHeaderBlock) {
      response_ = "HTTP/1.1 431 Request Header Fields Too Large\r\nConnection: close\r\n\r\n";
      return state_ = State::Refused;
    }
    return state_;
  }
  // One large piece can bring both the end and too long a block, so the limit is tested here as
  // well. Bytes after the block do not count.
  if (end + 4 > kMaxHeaderBlock) {
    response_ = "HTTP/1.1 431 Request Header Fields Too Large\r\nConnection: close\r\n\r\n";
    return state_ = State::Refused;
  }
  rest.assign(buffer_.begin() + static_cast<std::ptrdiff_t>(end + 4), buffer_.end());
  // Keeps the last header's line break, so each search for "\r\n" in Decide finds one.
  buffer_.resize(end + 2);
  return state_ = Decide();
}

Handshake::State Handshake::Decide() {
  const std::string bad = "HTTP/1.1 400 Bad Request\r\nConnection: close\r\n\r\n";
  size_t lineEnd = buffer_.find("\r\n");
  const std::string requestLine = buffer_.substr(0, lineEnd);
  std::string upgrade, connection, key, version, protocol;
  for (size_t pos = lineEnd + 2; pos < buffer_.size();) {
    const size_t next = buffer_.find("\r\n", pos);
    const std::string line = buffer_.substr(pos, next - pos);
    pos = next + 2;
    const size_t colon = line.find(':');
    if (colon == std::string::npos) continue;
    const std::string name = Lower(Trim(line.substr(0, colon)));
    const std::string value = Trim(line.substr(colon + 1));
    // When a header is repeated, the last value wins.
    if (name == "upgrade")
      upgrade = value;
    else if (name == "connection")
      connection = value;
    else if (name == "sec-websocket-key")
      key = value;
    else if (name == "sec-websocket-version")
      version = value;
    else if (name == "sec-websocket-protocol")
      protocol = value;
  }
  if (requestLine.rfind("GET ", 0) != 0 || Lower(upgrade) != "websocket" || !HasToken(connection, "upgrade") ||
      key.empty() || version != "13") {
    response_ = bad;
    return State::Refused;
  }
  response_ =
      "HTTP/1.1 101 Switching Protocols\r\nUpgrade: websocket\r\nConnection: Upgrade\r\n"
      "Sec-WebSocket-Accept: " +
      AcceptValue(key) + "\r\n";
  if (HasToken(protocol, "qvplay.1")) response_ += "Sec-WebSocket-Protocol: qvplay.1\r\n";
  response_ += "\r\n";
  return State::Upgraded;
}

int Decoder::Feed(const uint8_t* data, size_t size,
                  const std::function<void(uint8_t, const uint8_t*, size_t)>& onMessage) {
  if (fault_) return fault_;
  buffer_.insert(buffer_.end(), data, data + size);
  size_t at = 0;
  while (buffer_.size() - at >= 2) {
    const uint8_t* p = buffer_.data() + at;
    const size_t have = buffer_.size() - at;
    const bool fin = p[0] & 0x80;
    const uint8_t opcode = p[0] & 0x0F;
    const bool masked = p[1] & 0x80;
    uint64_t length = p[1] & 0x7F;
    size_t header = 2;
    if (length == 126) {
      if (have < 4) break;
      length = (uint64_t{p[2]} << 8) | p[3];
      header = 4;
    } else if (length == 127) {
      if (have < 10) break;
      length = 0;
      for (int i = 0; i < 8; ++i) length = (length << 8) | p[2 + i];
      header = 10;
    }
    // Each message must be whole in one masked frame: a clear FIN bit, a continuation (opcode 0),
    // text or a reserved bit ends the stream.
    if (!masked || !fin || opcode == 0 || opcode == kOpText || (p[0] & 0x70)) return fault_ = wire::kCodeMalformed;
    // Judged from the header alone, before the payload is awaited, which bounds what is buffered
    // for a message and keeps the sum below from overflowing. The limit leaves room for one
    // protocol frame with its header.
    if (length > wire::kMaxPayload + wire::kHeaderSize) return fault_ = wire::kCodeFrameTooLong;
    if (opcode >= 8 && length > 125) return fault_ = wire::kCodeMalformed;
    if (have < header + 4 + length) break;
    uint8_t* payload = buffer_.data() + at + header + 4;
    const uint8_t* mask = payload - 4;
    // Unmasks in place, reached only once the whole message is there; a second pass would mask it
    // again.
    for (uint64_t i = 0; i < length; ++i) payload[i] ^= mask[i % 4];
    at += header + 4 + static_cast<size_t>(length);
    // The pointer is into buffer_, so it is good only during the call.
    onMessage(opcode, payload, static_cast<size_t>(length));
  }
  buffer_.erase(buffer_.begin(), buffer_.begin() + static_cast<std::ptrdiff_t>(at));
  return 0;
}

std::vector<uint8_t> Encode(uint8_t opcode, const uint8_t* payload, size_t size) {
  std::vector<uint8_t> out;
  out.reserve(size + 10);
  out.push_back(static_cast<uint8_t>(0x80 | opcode));
  // The shortest length form is used: 5 is one byte, 300 becomes 126, 0x01, 0x2C, and sizes above
  // 65535 take 127 and eight bytes.
  if (size < 126) {
    out.push_back(static_cast<uint8_t>(size));
  } else if (size <= 0xFFFF) {
    out.push_back(126);
    out.push_back(static_cast<uint8_t>(size >> 8));
    out.push_back(static_cast<uint8_t>(size));
  } else {
    out.push_back(127);
    for (int i = 7; i >= 0; --i) out.push_back(static_cast<uint8_t>(static_cast<uint64_t>(size) >> (8 * i)));
  }
  out.insert(out.end(), payload, payload + size);
  return out;
}

}  // namespace zu::padsim::ws
