// Keeps the state of changing pads current: pass after pass it collects the
// pads that need a fresh status (and the priority pads a user action queued),
// asks the service (request 194, on this thread) and tells the window of
// each answered pad (message 3668).
#pragma once

#include <condition_variable>
#include <cstdint>
#include <map>
#include <mutex>

#include "Util/base_thread.h"
#include "win/types.h"

class PadRefreshThread : public BaseThread {
 public:
  // One poller for the process: the newest device area is the window it tells.
  static PadRefreshThread& Instance();
  PadRefreshThread();
  ~PadRefreshThread() override;

  // Makes a window the one told of answered pads and starts the thread.
  void Attach(HWND target);
  // The window goes: when it is the one told, the thread stops.
  void Detach(HWND target);
  // Queues a pad for the next pass, wakes the wait and starts the thread when it is not running.
  void AddPriorityPad(int64_t padId, int64_t groupId);
  // Ends the wait at once and stops the thread.
  void Shutdown();
  int64_t IntervalSeconds() const { return interval_; }
  // Passes that sent a status request (for tests and the log).
  int RequestsSent() const { return requests_.load(); }

 protected:
  void DoRun() override;

 private:
  void RequestStatus(const std::map<int64_t, std::pair<int64_t, int64_t>>& pads);

  std::mutex mutex_;
  std::condition_variable wake_;
  std::map<int64_t, int64_t> priority_;  // pad id -> group id
  int64_t interval_ = 20;
  HWND target_ = nullptr;
  std::atomic<int> requests_{0};
};
