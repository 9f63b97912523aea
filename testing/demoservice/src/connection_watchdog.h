// Closes service connections that have not brought a whole request in time. The HTTP library's own
// read time-out counts per read, so a client sending one header line a second would hold a service
// thread for ever; this counts from the time the connection opened or its last request was answered,
// and not while what the client sent waits unread for a free service thread.
#pragma once

#include <chrono>
#include <condition_variable>
#include <map>
#include <mutex>
#include <thread>
#include <vector>

#include "sockets.h"

namespace zu::demo {

class ConnectionWatchdog {
 public:
  ConnectionWatchdog() = default;
  ~ConnectionWatchdog() { Stop(); }
  ConnectionWatchdog(const ConnectionWatchdog&) = delete;
  ConnectionWatchdog& operator=(const ConnectionWatchdog&) = delete;

  // Watches the connections to localPorts (ports <= 0 are ignored); timeoutMs 0: does nothing.
  void Start(std::vector<int> localPorts, int timeoutMs);
  void Stop();

  // Held while a request is handled: its connection is not timed meanwhile, and its clock starts
  // again once the reply is made.
  class Busy {
   public:
    Busy(ConnectionWatchdog& dog, PeerAddress peer);
    ~Busy();
    Busy(const Busy&) = delete;
    Busy& operator=(const Busy&) = delete;

   private:
    ConnectionWatchdog& dog_;
    PeerAddress peer_;
  };

 private:
  using Clock = std::chrono::steady_clock;
  struct Watched {
    int fd = -1;
    Clock::time_point since;
    int busy = 0;
  };
  void Run();
  void Sweep();
  void Touch(const PeerAddress& peer, int busyChange);

  std::mutex mutex_;
  std::condition_variable wake_;
  bool stopping_ = false;
  bool active_ = false;
  std::thread thread_;
  std::vector<int> ports_;
  std::chrono::milliseconds timeout_{0};
  std::map<PeerAddress, Watched> watched_;
};

}  // namespace zu::demo
