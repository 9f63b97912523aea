#include "sockets.h"

#include <arpa/inet.h>
#include <dirent.h>
#include <netinet/in.h>
#include <sys/ioctl.h>
#include <sys/socket.h>

#include <algorithm>
#include <cstdlib>

namespace zu::demo {

bool AddressOf(int fd, PeerAddress& out) {
  sockaddr_storage local{}, peer{};
  socklen_t localSize = sizeof local, peerSize = sizeof peer;
  if (getsockname(fd, reinterpret_cast<sockaddr*>(&local), &localSize) != 0) return false;
  if (getpeername(fd, reinterpret_cast<sockaddr*>(&peer), &peerSize) != 0) return false;
  char text[INET6_ADDRSTRLEN] = {};
  if (peer.ss_family == AF_INET && local.ss_family == AF_INET) {
    const auto* p = reinterpret_cast<const sockaddr_in*>(&peer);
    inet_ntop(AF_INET, &p->sin_addr, text, sizeof text);
    out.peerPort = ntohs(p->sin_port);
    out.localPort = ntohs(reinterpret_cast<const sockaddr_in*>(&local)->sin_port);
  } else if (peer.ss_family == AF_INET6 && local.ss_family == AF_INET6) {
    const auto* p = reinterpret_cast<const sockaddr_in6*>(&peer);
    inet_ntop(AF_INET6, &p->sin6_addr, text, sizeof text);
    out.peerPort = ntohs(p->sin6_port);
    out.localPort = ntohs(reinterpret_cast<const sockaddr_in6*>(&local)->sin6_port);
  } else {
    return false;
  }
  out.peerAddress = text;
  return true;
}

std::vector<OpenConnection> OpenConnections(const std::vector<int>& localPorts) {
  std::vector<OpenConnection> out;
  DIR* dir = opendir("/proc/self/fd");
  if (!dir) return out;
  while (dirent* entry = readdir(dir)) {
    char* end = nullptr;
    const long fd = std::strtol(entry->d_name, &end, 10);
    if (end == entry->d_name || *end != '\0' || fd == dirfd(dir)) continue;
    OpenConnection c;
    c.fd = static_cast<int>(fd);
    if (!AddressOf(c.fd, c.address)) continue;
    if (std::find(localPorts.begin(), localPorts.end(), c.address.localPort) == localPorts.end()) continue;
    if (::ioctl(c.fd, FIONREAD, &c.unread) != 0) c.unread = 0;
    out.push_back(std::move(c));
  }
  closedir(dir);
  return out;
}

}  // namespace zu::demo
