// The fault table (one fault per path) and the connection drop behind Fault::Drop.
#pragma once

#include <map>
#include <mutex>
#include <optional>
#include <string>

#include "demoservice/fault.h"

namespace zu::demo {

class FaultTable {
 public:
  void Set(const std::string& path, const Fault& fault);
  void Clear(const std::string& path);
  void ClearAll();
  // The fault for a request to path, counting it against the fault's number of times.
  std::optional<Fault> Take(const std::string& path);

 private:
  std::mutex mutex_;
  std::map<std::string, Fault> faults_;
};

// Shuts down this process's TCP socket with the given local port and peer, so the peer sees the
// connection end before any reply. The HTTP library hides the socket from handlers, so it is found by
// its addresses. Returns false when no such socket is open.
bool ShutDownConnection(int localPort, const std::string& peerAddress, int peerPort);

}  // namespace zu::demo
