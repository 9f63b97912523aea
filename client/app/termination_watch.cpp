#include "app/termination_watch.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>

#include "Log/yx_log.h"
#include "Util/base_thread.h"
#include "win/sync.h"
#include "win/window.h"

namespace shell {
namespace {

constexpr char kTerminate = 'T';
constexpr char kEnd = 'E';

std::atomic<int> gWriteEnd{-1};
std::atomic<bool> gRequested{false};
struct sigaction gPrevious {};

// Only async-signal-safe calls: one byte to the watcher, or the earlier action on a second signal.
void OnTerminate(int sig, siginfo_t* info, void* context) {
  const int fd = gWriteEnd.load();
  if (fd >= 0 && !gRequested.exchange(true)) {
    const int saved = errno;
    const char byte = kTerminate;
    [[maybe_unused]] const ssize_t n = ::write(fd, &byte, 1);
    errno = saved;
    return;
  }
  if (gPrevious.sa_flags & SA_SIGINFO) {
    if (gPrevious.sa_sigaction) gPrevious.sa_sigaction(sig, info, context);
    return;
  }
  if (gPrevious.sa_handler == SIG_IGN) return;
  if (gPrevious.sa_handler != SIG_DFL) {
    gPrevious.sa_handler(sig);
    return;
  }
  ::signal(sig, SIG_DFL);
  ::raise(sig);
}

}  // namespace

TerminationWatch::TerminationWatch(DWORD uiThread) {
  // The UI thread's queue exists from here on, so a quit posted before its loop first asks is kept.
  if (uiThread == GetCurrentThreadId()) {
    MSG msg;
    PeekMessageW(&msg, nullptr, 0, 0, PM_NOREMOVE);
  }
  if (::pipe2(pipe_, O_CLOEXEC) != 0) {
    pipe_[0] = pipe_[1] = -1;
    return;
  }
  gRequested.store(false);
  gWriteEnd.store(pipe_[1]);
  watcher_ = std::thread([this, uiThread] { Watch(uiThread); });
  NameStdThread(&watcher_, "terminate_watch");
  struct sigaction sa {};
  sa.sa_sigaction = OnTerminate;
  sa.sa_flags = SA_SIGINFO | SA_RESTART;
  sigemptyset(&sa.sa_mask);
  sigaction(SIGTERM, &sa, &gPrevious);
}

TerminationWatch::~TerminationWatch() {
  if (pipe_[1] < 0) return;
  // What the layer installed later chains to this handler; leave it in place, without a pipe to write to.
  gWriteEnd.store(-1);
  const char byte = kEnd;
  [[maybe_unused]] const ssize_t n = ::write(pipe_[1], &byte, 1);
  if (watcher_.joinable()) watcher_.join();
  ::close(pipe_[0]);
  ::close(pipe_[1]);
}

void TerminationWatch::Watch(DWORD uiThread) {
  for (;;) {
    char byte = 0;
    const ssize_t n = ::read(pipe_[0], &byte, 1);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0 || byte == kEnd) return;
    YXLOG_I("terminate requested: the client shuts down");
    PostThreadMessageW(uiThread, WM_QUIT, 0, 0);
  }
}

}  // namespace shell
