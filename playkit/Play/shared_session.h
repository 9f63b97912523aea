// The play window's stream session, shared with the host's channel thread, which sends frames and
// input through it: every read and change under one lock, and the session ends outside it.
#pragma once

#include <memory>
#include <mutex>
#include <utility>

class YunPlayer;

class SharedSession {
 public:
  std::shared_ptr<YunPlayer> Get() const {
    std::lock_guard<std::mutex> lock(lock_);
    return session_;
  }
  void Set(std::shared_ptr<YunPlayer> session) {
    std::shared_ptr<YunPlayer> old;
    {
      std::lock_guard<std::mutex> lock(lock_);
      old = std::exchange(session_, std::move(session));
    }
  }
  // The session leaves; the caller ends it.
  std::shared_ptr<YunPlayer> Take() {
    std::lock_guard<std::mutex> lock(lock_);
    return std::exchange(session_, nullptr);
  }

 private:
  mutable std::mutex lock_;
  std::shared_ptr<YunPlayer> session_;
};
