#include "connection_watchdog.h"

#include <sys/socket.h>

#include <algorithm>
#include <set>

namespace zu::demo {

void ConnectionWatchdog::Start(std::vector<int> localPorts, int timeoutMs) {
  Stop();
  localPorts.erase(std::remove_if(localPorts.begin(), localPorts.end(), [](int p) { return p <= 0; }),
                   localPorts.end());
  if (timeoutMs <= 0 || localPorts.empty()) return;
  std::lock_guard lock(mutex_);
  ports_ = std::move(localPorts);
  timeout_ = std::chrono::milliseconds(timeoutMs);
  stopping_ = false;
  active_ = true;
  thread_ = std::thread([this] { Run(); });
}

void ConnectionWatchdog::Stop() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
    active_ = false;
  }
  wake_.notify_all();
  if (thread_.joinable()) thread_.join();
  std::lock_guard lock(mutex_);
  watched_.clear();
}

void ConnectionWatchdog::Run() {
  std::unique_lock lock(mutex_);
  // A quarter of the time-out between sweeps: a slow connection is closed within 1.25 time-outs.
  const auto interval = std::max<std::chrono::milliseconds>(timeout_ / 4, std::chrono::milliseconds(10));
  while (!wake_.wait_for(lock, interval, [this] { return stopping_; })) {
    lock.unlock();
    Sweep();
    lock.lock();
  }
}

void ConnectionWatchdog::Sweep() {
  const std::vector<OpenConnection> open = OpenConnections(ports_);
  const auto now = Clock::now();
  std::vector<OpenConnection> late;
  {
    std::lock_guard lock(mutex_);
    std::set<PeerAddress> seen;
    for (const OpenConnection& c : open) {
      seen.insert(c.address);
      auto [it, inserted] = watched_.try_emplace(c.address);
      if (inserted || it->second.fd != c.fd) it->second = Watched{c.fd, now, it->second.busy};
      // Unread bytes: the connection waits for a service thread, which is not the client's doing.
      if (c.unread > 0) it->second.since = now;
      if (it->second.busy == 0 && now - it->second.since > timeout_) late.push_back(c);
    }
    for (auto it = watched_.begin(); it != watched_.end();)
      it = (seen.count(it->first) || it->second.busy) ? std::next(it) : watched_.erase(it);
  }
  for (const OpenConnection& c : late) {
    // The descriptor may have been closed and reused since the scan: only the same peer is cut.
    PeerAddress current;
    if (AddressOf(c.fd, current) && current == c.address) ::shutdown(c.fd, SHUT_RDWR);
  }
}

void ConnectionWatchdog::Touch(const PeerAddress& peer, int busyChange) {
  std::lock_guard lock(mutex_);
  if (!active_) return;
  Watched& w = watched_[peer];
  w.busy += busyChange;
  w.since = Clock::now();
}

ConnectionWatchdog::Busy::Busy(ConnectionWatchdog& dog, PeerAddress peer) : dog_(dog), peer_(std::move(peer)) {
  dog_.Touch(peer_, 1);
}

ConnectionWatchdog::Busy::~Busy() { dog_.Touch(peer_, -1); }

}  // namespace zu::demo
