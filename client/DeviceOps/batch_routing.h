// Which operation a batch menu item starts: items are known by their caption
// or by their control name (names compared without regard to case).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace deviceops {

enum class BatchAction {
  kNone,  // an item without an operation (the change-IP item): the menu only closes
  kRenew,
  kCleanUp,
  kCopyCodes,
  kInstallApps,
  kStartApps,
  kStopApps,
  kUninstallApps,
  kReboot,
  kReset,
  kUpload,
  kNewIdentity,
  kExchange,
  kRename,
  kNetworkTest,
  kShare,
  kTimeZone,
  kRoot,
  kLocation,
  kAdb,
  kMoveToGroup,
};

BatchAction RouteBatchItem(const std::wstring& caption, const std::wstring& name);

// Pad ids as the service reads a list of them: signed decimals joined by ",".
std::string JoinPadIds(const std::vector<int64_t>& ids);

}  // namespace deviceops
