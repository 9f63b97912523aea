// Pads a reboot or reset was accepted for: each gets its task mark and is
// followed by the status poller until the service reports it again.
#pragma once

#include <cstdint>
#include <vector>

namespace DeviceStatusMonitor {

enum Kind { kReboot = 2, kReset = 3 };

// Pads the store does not hold are left alone; answers how many are watched.
int Watch(const std::vector<int64_t>& padIds, Kind kind);

}  // namespace DeviceStatusMonitor
