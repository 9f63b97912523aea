#include "playkit/Play/connection_recovery.h"

#include <string>

namespace {

// Disconnect codes recovery acts on by number.
constexpr int kErrNetworkLost = 0x30003;
constexpr int kErrReconnectsUsedUp = 0x30004;
constexpr int kErrSessionRefused = 0x3000D;
constexpr int kErrSessionGone1 = 0x30026;
constexpr int kErrSessionGone2 = 0x3002A;

bool IsSessionInvalid(int code) {
  return code == kErrSessionRefused || code == kErrSessionGone1 || code == kErrSessionGone2;
}

// Codes after which the pad's connection information is asked for again.
bool IsRefreshable(int code) {
  return code == 0xFFF2 || code == 0x10003 || code == 0x30014 || std::to_string(code).rfind("26", 0) == 0;
}

}  // namespace

bool ConnectionRecovery::TakeSessionRefusal(int code) {
  if (!IsSessionInvalid(code) || sessionRefreshBlocked_) return false;
  sessionRefreshBlocked_ = true;
  return true;
}

std::optional<int> ConnectionRecovery::TakeQuickReconnect(int code) {
  if ((code != kErrNetworkLost && code != kErrReconnectsUsedUp) || reconnectCount_ > kMaxQuickReconnects)
    return std::nullopt;
  ++reconnectCount_;
  return reconnectCount_ == 1 ? kFirstReconnectDelayMs : kLaterReconnectDelayMs;
}

bool ConnectionRecovery::WantsRefresh(int code) const { return IsRefreshable(code) && refreshCount_ < kMaxRefreshes; }

bool ConnectionRecovery::TakeRefresh() {
  if (refreshCount_ >= kMaxRefreshes) return false;
  ++refreshCount_;
  refreshPending_ = true;
  return true;
}

void ConnectionRecovery::ConnectionBack() {
  reconnectCount_ = 0;
  refreshCount_ = 0;
  sessionRefreshBlocked_ = false;
  restartPending_ = false;
}
