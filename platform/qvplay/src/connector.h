// Opens the connection of one connect kind: TCP for kinds 1 and 2; for kind 3 the UDP peer check, then
// TCP and the WebSocket upgrade. Blocking with time-outs; the socket it returns is non-blocking.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace qvplay {

struct NodeTarget {
  int kind = 2;  // 1 old TCP, 2 new TCP, 3 WebRTC
  std::string ip;
  uint16_t port = 0;
  std::string udpIp;  // kind 3
  uint16_t udpPort = 0;
  std::string padCode;
};

struct OpenConnection {
  int fd = -1;
  bool webSocket = false;
  int error = 0;  // 0, or the code start() returns
};

// True when the caller gave up; checked at least every 50 ms while waiting.
using Cancelled = std::function<bool()>;

OpenConnection OpenNode(const NodeTarget& target, int timeoutMs, const Cancelled& cancelled = {});

// A TCP connect in steps for a caller that polls: the socket (non-blocking, connecting) or -1; once it
// is writable, FinishTcpConnect tells whether it connected.
int BeginTcpConnect(const std::string& ip, uint16_t port);
bool FinishTcpConnect(int fd);

}  // namespace qvplay
