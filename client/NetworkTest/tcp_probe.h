// One connect-time probe: a TCP connection opened to an address and closed
// again, timed from the first attempt to the answer.
#pragma once

#include <atomic>
#include <string>

namespace nettest {

struct ProbeResult {
  bool connected = false;
  int milliseconds = 0;  // until connected, or until the attempt failed
  std::string error;     // why it failed; empty when connected
};

// Gives up after timeoutMs, or soon after stop becomes true.
ProbeResult ProbeTcp(const std::string& host, int port, int timeoutMs, const std::atomic<bool>& stop);

// Host and port of a service address ("https://host:8443/path"; the scheme's port when none is given).
bool SplitServiceAddress(const std::string& url, std::string& host, int& port);

}  // namespace nettest
