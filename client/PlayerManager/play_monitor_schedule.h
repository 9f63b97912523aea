// When the play-network monitor measures the open play windows: once they have
// played a minute, then every five minutes while any stays open.
#pragma once

#include <cstddef>
#include <cstdint>

class PlayMonitorSchedule {
 public:
  static constexpr std::uint64_t kFirstRoundMs = 60000;
  static constexpr std::uint64_t kRoundEveryMs = 300000;

  // True when a round is due at nowMs with that many play windows open.
  bool Due(std::uint64_t nowMs, std::size_t openWindows);

 private:
  bool open_ = false;
  std::uint64_t nextMs_ = 0;
};

// The main window's tick: starts a monitor round over play management's windows when one is due.
void TickPlayNetworkMonitor();
