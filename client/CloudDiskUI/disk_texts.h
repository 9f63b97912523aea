// What the cloud-disk windows show for counts, space and speeds.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace clouddisk {

// A count badge: the count, or "99+" from 100 on.
std::wstring BadgeText(int count);
// Used space in percent of the total, truncated, within 0..100; 0 without a total.
int UsagePercent(int64_t used, int64_t total);
// The used space in the unit chosen for it ("500.00") and the unit ("MB").
std::pair<std::wstring, std::wstring> UsedSpaceParts(int64_t used);
// An upload's speed: "%.2f KB/S" below 1 MiB/s, else "%.2f MB/S"; nothing for a speed that cannot be.
std::optional<std::wstring> SpeedText(int64_t bytesPerSecond);
// A file-list row's time: the service's time of UTC+8, whatever the local time zone.
std::wstring FinishTimeText(int64_t milliseconds);

}  // namespace clouddisk
