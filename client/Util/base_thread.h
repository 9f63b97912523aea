// Named worker threads: a base class with a run loop and a bounded stop.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

// Gives a thread a debugger-visible name. Linux keeps 15 characters; the
// thread registry keeps the whole name (see ThreadDebugName).
void SetThreadDebugName(std::uint32_t threadId, const char* name);
// Names a plain std::thread the same way; nothing for a null pointer.
void NameStdThread(std::thread* thread, const std::string& name);
// Full name recorded for a thread id, empty when none.
std::string ThreadDebugName(std::uint32_t threadId);
// Kernel id of the calling thread.
std::uint32_t CurrentThreadId32();

// A derived class whose body uses its own members calls Stop() in its own
// destructor, before those members go.
class BaseThread {
 public:
  explicit BaseThread(const char* name);
  virtual ~BaseThread();
  BaseThread(const BaseThread&) = delete;
  BaseThread& operator=(const BaseThread&) = delete;

  // 0 when started or already running, -1 when the thread can't be created.
  int Start();
  // Start for a queue's producer: when the body is already running it runs once more after it ends, so
  // work queued after the body's last look at an empty queue is not stranded until the next producer.
  int StartOrRunAgain();
  // Clears the running flag and waits up to 5000 ms for the body to end; a
  // body still running after that is left to run on, detached.
  void Stop();
  void SignalStop();
  bool IsRunning() const { return running_.load(); }
  std::uint32_t ThreadId() const { return threadId_.load(); }
  const std::string& Name() const { return name_; }

  // How long Stop waits (tests shorten it; the client keeps 5000 ms).
  static constexpr std::uint32_t kStopWaitMs = 5000;

 protected:
  virtual void DoRun() = 0;

 private:
  struct Run;
  static void Entry(BaseThread* self, std::shared_ptr<Run> run);

  std::string name_;
  std::atomic<bool> running_{false};
  std::atomic<std::uint32_t> threadId_{0};
  std::shared_ptr<Run> handle_;
  bool runAgain_ = false;  // under startLock_
  std::mutex startLock_;
};
