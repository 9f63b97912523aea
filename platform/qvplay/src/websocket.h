// The client side of the WebSocket carriage of the WebRTC kind: the upgrade handshake and the framing
// of one protocol frame per binary message.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace qvplay::ws {

std::string MakeKey();
std::string UpgradeRequest(std::string_view host, int port, std::string_view key);
// Base64 of SHA-1 of key + the RFC 6455 GUID.
std::string AcceptFor(std::string_view key);
// The response head (status line and headers, up to the blank line) accepts the upgrade.
bool UpgradeAccepted(std::string_view head, std::string_view key);

enum Opcode : uint8_t { kContinuation = 0, kText = 1, kBinary = 2, kClose = 8, kPing = 9, kPong = 10 };

// Appends one final, masked client message.
void AppendMessage(std::vector<uint8_t>& out, Opcode opcode, std::span<const uint8_t> payload);

}  // namespace qvplay::ws
