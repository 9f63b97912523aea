#include "faults.h"

#include <sys/socket.h>

#include "sockets.h"

namespace zu::demo {

void FaultTable::Set(const std::string& path, const Fault& fault) {
  std::lock_guard lock(mutex_);
  faults_[path] = fault;
}

void FaultTable::Clear(const std::string& path) {
  std::lock_guard lock(mutex_);
  faults_.erase(path);
}

void FaultTable::ClearAll() {
  std::lock_guard lock(mutex_);
  faults_.clear();
}

std::optional<Fault> FaultTable::Take(const std::string& path) {
  std::lock_guard lock(mutex_);
  auto it = faults_.find(path);
  if (it == faults_.end()) return std::nullopt;
  Fault fault = it->second;
  if (it->second.times > 0 && --it->second.times == 0) faults_.erase(it);
  return fault;
}

bool ShutDownConnection(int localPort, const std::string& peerAddress, int peerPort) {
  const PeerAddress wanted{localPort, peerAddress, peerPort};
  for (const OpenConnection& c : OpenConnections({localPort}))
    if (c.address == wanted) return ::shutdown(c.fd, SHUT_RDWR) == 0;
  return false;
}

}  // namespace zu::demo
