#include "base_thread.h"

#include <pthread.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <condition_variable>
#include <cstdio>
#include <map>

#include "win/clock.h"

namespace {

std::mutex& NamesLock() {
  static std::mutex* m = new std::mutex();
  return *m;
}
std::map<std::uint32_t, std::string>& Names() {
  static auto* names = new std::map<std::uint32_t, std::string>();
  return *names;
}

}  // namespace

std::uint32_t CurrentThreadId32() { return static_cast<std::uint32_t>(::syscall(SYS_gettid)); }

void SetThreadDebugName(std::uint32_t threadId, const char* name) {
  if (!name || !*name || threadId == 0) return;
  {
    std::lock_guard<std::mutex> lock(NamesLock());
    Names()[threadId] = name;
  }
  const std::string shortName = std::string(name).substr(0, 15);
  if (threadId == CurrentThreadId32()) {
    pthread_setname_np(pthread_self(), shortName.c_str());
    return;
  }
  char path[64];
  std::snprintf(path, sizeof(path), "/proc/self/task/%u/comm", threadId);
  if (FILE* f = std::fopen(path, "w")) {
    std::fputs(shortName.c_str(), f);
    std::fclose(f);
  }
}

std::string ThreadDebugName(std::uint32_t threadId) {
  std::lock_guard<std::mutex> lock(NamesLock());
  auto it = Names().find(threadId);
  return it == Names().end() ? std::string() : it->second;
}

void NameStdThread(std::thread* thread, const std::string& name) {
  if (!thread || !thread->joinable()) return;
  // The kernel id is not reachable from a pthread handle; the name goes on
  // through pthread and the registry entry waits for the thread's own id.
  pthread_setname_np(thread->native_handle(), name.substr(0, 15).c_str());
  clockid_t clock = 0;
  if (pthread_getcpuclockid(thread->native_handle(), &clock) == 0) {
    // A thread's CPU clock id carries its kernel id: clock = (~tid << 3) | 6.
    const auto id = static_cast<std::uint32_t>(~(static_cast<long>(clock) >> 3));
    std::lock_guard<std::mutex> lock(NamesLock());
    Names()[id] = name;
  }
}

// Completion state shared by the owner and one run of the body.
struct BaseThread::Run {
  std::mutex m;
  std::condition_variable cv;
  bool done = false;
};

BaseThread::BaseThread(const char* name) : name_(name ? name : "") {}

BaseThread::~BaseThread() { Stop(); }

int BaseThread::Start() {
  std::lock_guard<std::mutex> lock(startLock_);
  if (running_.load()) return 0;
  runAgain_ = false;
  running_.store(true);
  auto run = std::make_shared<Run>();
  try {
    std::thread t(&BaseThread::Entry, this, run);
    t.detach();
  } catch (...) {
    running_.store(false);
    return -1;
  }
  handle_ = run;  // the handle of an earlier, ended run is released here
  return 0;
}

int BaseThread::StartOrRunAgain() {
  {
    std::lock_guard<std::mutex> lock(startLock_);
    if (running_.load()) {
      runAgain_ = true;
      return 0;
    }
  }
  return Start();
}

void BaseThread::Entry(BaseThread* self, std::shared_ptr<Run> run) {
  if (!self) return;
  const std::uint32_t tid = CurrentThreadId32();
  self->threadId_.store(tid);
  SetThreadDebugName(tid, self->name_.c_str());
  for (bool again = true; again;) {
    self->DoRun();
    // A body left running by a timed-out Stop must not clear the flag of a later run.
    std::lock_guard<std::mutex> start(self->startLock_);
    again = self->handle_ == run && self->running_.load() && self->runAgain_;
    self->runAgain_ = false;
    if (!again && self->handle_ == run) self->running_.store(false);
  }
  std::lock_guard<std::mutex> lock(run->m);
  run->done = true;
  run->cv.notify_all();
}

void BaseThread::Stop() {
  running_.store(false);
  std::shared_ptr<Run> run;
  {
    std::lock_guard<std::mutex> lock(startLock_);
    run = std::move(handle_);
  }
  if (!run) return;
  std::unique_lock<std::mutex> lock(run->m);
  zu::win::clock::WaitFor(lock, run->cv, kStopWaitMs, [&] { return run->done; });
}

void BaseThread::SignalStop() { running_.store(false); }
