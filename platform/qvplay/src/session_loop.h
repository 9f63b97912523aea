// One SDK thread that drives a set of sessions with poll(). Sessions are added and removed from any
// thread; Remove() returns only when the loop no longer runs any code of that session, so no callback
// of it follows. Called on the loop's own thread (from a callback) it only silences the session.
#pragma once

#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "session.h"

namespace qvplay {

class SessionLoop {
 public:
  SessionLoop();
  ~SessionLoop();  // removes every session and joins the thread
  SessionLoop(const SessionLoop&) = delete;
  SessionLoop& operator=(const SessionLoop&) = delete;

  void Add(std::shared_ptr<Session> session);
  void Remove(const std::shared_ptr<Session>& session);
  size_t Size() const;
  bool OnLoopThread() const { return std::this_thread::get_id() == thread_.get_id(); }

 private:
  void Run();
  void Wake();

  mutable std::mutex lock_;
  std::condition_variable changed_;
  std::vector<std::shared_ptr<Session>> sessions_;
  std::vector<std::shared_ptr<Session>> adding_;
  std::vector<std::shared_ptr<Session>> removing_;
  uint64_t turn_ = 0;  // counts finished turns, so Remove can wait for one
  bool quit_ = false;
  int wakeFd_ = -1;
  std::thread thread_;
};

}  // namespace qvplay
