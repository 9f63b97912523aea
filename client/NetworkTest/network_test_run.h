// The network test itself: the service's address and every node of each
// checked pad probed for its connect time, one log line per probe.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace nettest {

struct RunSummary {
  int probes = 0;     // connections attempted
  int connected = 0;  // of which answered
  bool stopped = false;
};

// Runs on the caller's thread; log gets each line (UTF-8, ending in "\r\n"). Pads whose connection
// information is not known yet are asked for it first. Each probe gives up after probeTimeoutMs.
RunSummary RunNetworkTest(const std::vector<int64_t>& padIds, const std::atomic<bool>& stop,
                          const std::function<void(const std::string&)>& log, int probeTimeoutMs = 3000);

// The closing line of a run.
std::string SummaryLine(const RunSummary& summary);

}  // namespace nettest
