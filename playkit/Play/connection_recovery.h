// What a failed or dropped connection of a play window leads to, and the counts that decide it: a
// refused session asks the host for a new one (once until the next connection), a lost network is
// reconnected quickly a few times, some codes refresh the pad's connection information a few times,
// and what is left ends in a box. Starts over with each pad and each connection that works again.
#pragma once

#include <optional>

class ConnectionRecovery {
 public:
  static constexpr int kMaxQuickReconnects = 3;
  static constexpr int kMaxRefreshes = 3;
  static constexpr int kFirstReconnectDelayMs = 4000;
  static constexpr int kLaterReconnectDelayMs = 500;

  // Every code passes here first; the last one is shown with the failure.
  void Failed(int code) { lastErrorCode_ = code; }
  int LastErrorCode() const { return lastErrorCode_; }

  // The session is no longer valid and the host may be asked for a new one; a second refusal before
  // the next connection goes on to the other steps.
  bool TakeSessionRefusal(int code);
  // The delay of a quick reconnect for the code; none when it is no such code or they are used up.
  std::optional<int> TakeQuickReconnect(int code);
  // The code asks for a refresh of the connection information and refreshes are left.
  bool WantsRefresh(int code) const;
  // Counts a refresh that starts; false when none is left.
  bool TakeRefresh();
  void RefreshAnswered() { refreshPending_ = false; }
  bool RefreshPending() const { return refreshPending_; }
  int Refreshes() const { return refreshCount_; }
  int Reconnects() const { return reconnectCount_; }

  // The pad is restarting: its drop is the restart, not a failure.
  void RestartStarted() { restartPending_ = true; }
  bool RestartPending() const { return restartPending_; }

  // The control right came: the connection works again.
  void ConnectionBack();
  // Another pad: nothing of the old one counts.
  void Reset() { *this = ConnectionRecovery(); }

 private:
  int lastErrorCode_ = 0;
  int reconnectCount_ = 0;
  int refreshCount_ = 0;
  bool refreshPending_ = false;
  bool sessionRefreshBlocked_ = false;
  bool restartPending_ = false;
};
