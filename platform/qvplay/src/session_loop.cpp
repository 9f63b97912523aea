#include "session_loop.h"

#include <poll.h>
#include <pthread.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <algorithm>

namespace qvplay {

SessionLoop::SessionLoop() : wakeFd_(eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC)) {
  thread_ = std::thread([this] { Run(); });
}

SessionLoop::~SessionLoop() {
  {
    std::lock_guard lock(lock_);
    quit_ = true;
  }
  Wake();
  if (thread_.joinable()) {
    if (OnLoopThread())
      thread_.detach();
    else
      thread_.join();
  }
  for (auto& s : sessions_) s->Close();
  for (auto& s : adding_) s->Close();
  close(wakeFd_);
}

void SessionLoop::Wake() {
  const uint64_t one = 1;
  [[maybe_unused]] ssize_t n = write(wakeFd_, &one, sizeof one);
}

void SessionLoop::Add(std::shared_ptr<Session> session) {
  session->SetWake([this] { Wake(); });
  {
    std::lock_guard lock(lock_);
    adding_.push_back(std::move(session));
  }
  Wake();
}

void SessionLoop::Remove(const std::shared_ptr<Session>& session) {
  session->Silence();
  std::unique_lock lock(lock_);
  removing_.push_back(session);
  if (OnLoopThread() || quit_) return;
  Wake();
  // The next turn drops it before it runs any session code.
  const uint64_t until = turn_ + 1;
  changed_.wait(lock, [&] { return turn_ >= until || quit_; });
}

size_t SessionLoop::Size() const {
  std::lock_guard lock(lock_);
  return sessions_.size() + adding_.size();
}

void SessionLoop::Run() {
  pthread_setname_np(pthread_self(), "qvplay-loop");
  std::vector<pollfd> fds;
  std::vector<std::shared_ptr<Session>> polled;
  for (;;) {
    {
      std::lock_guard lock(lock_);
      ++turn_;
      changed_.notify_all();
      if (quit_) return;
      for (auto& s : adding_) sessions_.push_back(std::move(s));
      adding_.clear();
      for (auto& r : removing_) {
        auto it = std::find(sessions_.begin(), sessions_.end(), r);
        if (it != sessions_.end()) {
          (*it)->Close();
          sessions_.erase(it);
        }
      }
      removing_.clear();
      sessions_.erase(std::remove_if(sessions_.begin(), sessions_.end(), [](auto& s) { return s->Ended(); }),
                      sessions_.end());
      polled = sessions_;
    }

    const auto now = std::chrono::steady_clock::now();
    auto next = now + std::chrono::seconds(1);
    fds.clear();
    fds.push_back({wakeFd_, POLLIN, 0});
    for (auto& s : polled) {
      next = std::min(next, s->NextDeadline());
      fds.push_back({s->Fd(), s->PollEvents(), 0});
    }
    const auto waitMs = std::chrono::duration_cast<std::chrono::milliseconds>(next - now).count();
    const int timeout = waitMs <= 0 ? 0 : static_cast<int>(std::min<long long>(waitMs + 1, 1000));
    poll(fds.data(), fds.size(), timeout);
    if (fds[0].revents & POLLIN) {
      uint64_t value;
      [[maybe_unused]] ssize_t n = read(wakeFd_, &value, sizeof value);
    }
    const auto after = std::chrono::steady_clock::now();
    for (size_t i = 0; i < polled.size(); ++i) {
      Session& s = *polled[i];
      if (s.Silenced()) continue;
      if (fds[i + 1].fd >= 0 && fds[i + 1].revents) s.OnReady(fds[i + 1].revents);
      if (!s.Silenced() && !s.Ended()) s.OnTime(after);
    }
  }
}

}  // namespace qvplay
