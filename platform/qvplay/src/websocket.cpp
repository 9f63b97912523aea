#include "websocket.h"

#include <openssl/evp.h>
#include <openssl/rand.h>
#include <openssl/sha.h>

#include <algorithm>
#include <cctype>
#include <cstring>

namespace qvplay::ws {

namespace {

std::string Base64(const unsigned char* data, size_t size) {
  std::string out(4 * ((size + 2) / 3) + 1, '\0');
  const int n = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(out.data()), data, static_cast<int>(size));
  out.resize(n);
  return out;
}

std::string Lower(std::string_view s) {
  std::string out(s);
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

std::string_view Trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
  return s;
}

}  // namespace

std::string MakeKey() {
  unsigned char raw[16];
  RAND_bytes(raw, sizeof raw);
  return Base64(raw, sizeof raw);
}

std::string UpgradeRequest(std::string_view host, int port, std::string_view key) {
  std::string r = "GET /qvplay HTTP/1.1\r\nHost: ";
  r.append(host).append(":").append(std::to_string(port));
  r.append("\r\nUpgrade: websocket\r\nConnection: Upgrade\r\nSec-WebSocket-Key: ");
  r.append(key);
  r.append("\r\nSec-WebSocket-Version: 13\r\nSec-WebSocket-Protocol: qvplay.1\r\n\r\n");
  return r;
}

std::string AcceptFor(std::string_view key) {
  std::string text(key);
  text += "258EAFA5-E914-47DA-95CA-C5AB0DC85B11";
  unsigned char digest[SHA_DIGEST_LENGTH];
  SHA1(reinterpret_cast<const unsigned char*>(text.data()), text.size(), digest);
  return Base64(digest, sizeof digest);
}

bool UpgradeAccepted(std::string_view head, std::string_view key) {
  size_t lineEnd = head.find("\r\n");
  const std::string_view status = head.substr(0, lineEnd);
  if (status.substr(0, 9) != "HTTP/1.1 " || status.substr(9, 3) != "101") return false;
  bool upgrade = false, connection = false, protocol = false, accept = false;
  const std::string wanted = AcceptFor(key);
  while (lineEnd != std::string_view::npos) {
    const size_t start = lineEnd + 2;
    lineEnd = head.find("\r\n", start);
    const std::string_view line = head.substr(start, lineEnd == std::string_view::npos ? head.npos : lineEnd - start);
    const size_t colon = line.find(':');
    if (colon == std::string_view::npos) continue;
    const std::string name = Lower(Trim(line.substr(0, colon)));
    const std::string_view value = Trim(line.substr(colon + 1));
    if (name == "upgrade")
      upgrade = Lower(value) == "websocket";
    else if (name == "connection")
      connection = Lower(value).find("upgrade") != std::string::npos;
    else if (name == "sec-websocket-protocol")
      protocol = value == "qvplay.1";
    else if (name == "sec-websocket-accept")
      accept = value == wanted;
  }
  return upgrade && connection && protocol && accept;
}

void AppendMessage(std::vector<uint8_t>& out, Opcode opcode, std::span<const uint8_t> payload) {
  out.push_back(static_cast<uint8_t>(0x80 | opcode));
  const uint64_t n = payload.size();
  if (n < 126) {
    out.push_back(static_cast<uint8_t>(0x80 | n));
  } else if (n <= 0xFFFF) {
    out.push_back(0x80 | 126);
    out.push_back(static_cast<uint8_t>(n >> 8));
    out.push_back(static_cast<uint8_t>(n));
  } else {
    out.push_back(0x80 | 127);
    for (int shift = 56; shift >= 0; shift -= 8) out.push_back(static_cast<uint8_t>(n >> shift));
  }
  uint8_t mask[4];
  RAND_bytes(mask, sizeof mask);
  out.insert(out.end(), mask, mask + 4);
  const size_t at = out.size();
  out.resize(at + n);
  for (size_t i = 0; i < n; ++i) out[at + i] = payload[i] ^ mask[i & 3];
}

}  // namespace qvplay::ws
