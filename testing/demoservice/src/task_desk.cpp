/*
 * Gives the desk's timed work its clock and keeps the failures that tests ask for. Progress is
 * worked out by Percent from a start, a length and a NowMs reading. The setters write their marks
 * under the desk's mutex, and a later mark for the same pad replaces the earlier one.
 */
#include "demoservice/task_desk.h"

#include <algorithm>
#include <chrono>

namespace zu::demo {

// A steady clock plus the time added by Advance, so tests can skip a wait. The value is no
// calendar time; use it only for differences.
int64_t TaskDesk::NowMs() const {
  const auto now = std::chrono::steady_clock::now().time_since_epoch();
  return std::chrono::duration_cast<std::chrono::milliseconds>(now).count() + advancedMs_.load();
}

void TaskDesk::Advance(int64_t ms) { advancedMs_ += ms; }

// Start 1000, length 4000: at 2000 this gives 25, at 4999 still 99, and 100 comes only at 5000.
// The first test also keeps a zero length from dividing by zero, and a time before the start gives
// 0.
int TaskDesk::Percent(int64_t startMs, int64_t lengthMs, int64_t now) {
  if (lengthMs <= 0 || now >= startMs + lengthMs) return 100;
  return static_cast<int>(std::clamp<int64_t>((now - startMs) * 100 / lengthMs, 0, 99));
}

void TaskDesk::FailCopyOnce(const std::string& padCode, const std::string& reason) {
  std::lock_guard lock(mutex);
  failCopyOnce[padCode] = reason;
}

void TaskDesk::SetUncopyable(const std::string& padCode, const std::string& reason) {
  std::lock_guard lock(mutex);
  uncopyable[padCode] = reason;
}

void TaskDesk::FailMaking(int64_t userPadId, int state) {
  std::lock_guard lock(mutex);
  failMaking[userPadId] = state;
  // Templates already being made took their failState at their start, so they are marked here as
  // well.
  for (auto& [id, t] : templates)
    if (t.userPadId == userPadId && t.status == 0) t.failState = state;
}

void TaskDesk::FailExchange(const std::string& padCode, const std::string& reason) {
  std::lock_guard lock(mutex);
  failExchange[padCode] = reason;
}

void TaskDesk::SetLosslessCheck(int code, const std::string& message) {
  std::lock_guard lock(mutex);
  losslessCheckCode = code;
  losslessCheckMessage = message;
}

void TaskDesk::FailTransfer(int64_t userPadId, int state) {
  std::lock_guard lock(mutex);
  failTransfer[userPadId] = state;
  if (auto it = transfers.find(userPadId); it != transfers.end()) it->second.failState = state;
}

}  // namespace zu::demo
