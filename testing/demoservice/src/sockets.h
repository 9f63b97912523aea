// The connected TCP sockets of this process, found by their addresses: the HTTP library hides its
// sockets from handlers.
#pragma once

#include <string>
#include <vector>

namespace zu::demo {

struct PeerAddress {
  int localPort = 0;
  std::string peerAddress;
  int peerPort = 0;
  bool operator<(const PeerAddress& o) const {
    if (localPort != o.localPort) return localPort < o.localPort;
    if (peerPort != o.peerPort) return peerPort < o.peerPort;
    return peerAddress < o.peerAddress;
  }
  bool operator==(const PeerAddress& o) const {
    return localPort == o.localPort && peerPort == o.peerPort && peerAddress == o.peerAddress;
  }
};

struct OpenConnection {
  int fd = -1;
  PeerAddress address;
  int unread = 0;  // bytes received and not yet read by the process
};

// Every connected TCP socket (IPv4 and IPv6) whose local port is one of localPorts.
std::vector<OpenConnection> OpenConnections(const std::vector<int>& localPorts);
// The addresses of fd now, or false when it is no connected TCP socket.
bool AddressOf(int fd, PeerAddress& out);

}  // namespace zu::demo
