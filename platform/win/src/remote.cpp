// Windows of other processes: each process that owns windows answers on a
// Unix socket "win-<pid>.sock" in the user's runtime folder. One request per
// connection; only integer parameters cross, and only for the message numbers
// the receiving process lets in (ChangeWindowMessageFilter). One thread reads
// every connection with a deadline and a small pool answers whole requests, so
// idle or slow peers hold no thread.
#include "remote.h"
#include "shared.h"

#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <fcntl.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstring>
#include <deque>
#include <functional>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "internal.h"
#include "win/error.h"
#include "win/paths.h"

namespace zu::win::detail {
namespace {

constexpr std::uint32_t kMagic = 0x5A57494Eu;  // "ZWIN"
enum Op : std::uint32_t { kIsWindow = 1, kPost, kSend, kShow, kSetPos, kForeground, kThreadId };

struct Request {
  std::uint32_t magic = kMagic;
  std::uint32_t op = 0;
  std::uint64_t hwnd = 0;
  std::uint32_t msg = 0;
  std::uint32_t timeoutMs = 0;
  std::uint64_t wParam = 0;
  std::int64_t lParam = 0;
  std::int32_t x = 0, y = 0, cx = 0, cy = 0;
  std::uint32_t flags = 0;
  std::int32_t cmd = 0;
  std::uint64_t insertAfter = 0;
};

struct Reply {
  std::int32_t ok = 0;
  std::uint32_t error = 0;
  std::int64_t result = 0;
};

std::string SocketPath(const std::string& dir, DWORD pid) {
  const std::string name = "/win-" + std::to_string(pid) + ".sock";
  if (dir.size() + name.size() < sizeof(sockaddr_un{}.sun_path)) return dir + name;
  // Socket paths are short on Linux: a deep runtime folder gets a short private stand-in.
  char shortDir[64];
  std::snprintf(shortDir, sizeof(shortDir), "/tmp/zu-%u-%08zx", static_cast<unsigned>(getuid()),
                std::hash<std::string>{}(dir)&0xFFFFFFFFu);
  ::mkdir(shortDir, 0700);
  struct stat st;
  // Only a folder of our own: another user may have made this name first.
  if (lstat(shortDir, &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != getuid()) return {};
  return shortDir + name;
}

bool WriteAll(int fd, const void* data, std::size_t n) {
  const char* p = static_cast<const char*>(data);
  while (n) {
    const ssize_t w = ::send(fd, p, n, MSG_NOSIGNAL);
    if (w <= 0) {
      if (w < 0 && errno == EINTR) continue;
      return false;
    }
    p += w;
    n -= static_cast<std::size_t>(w);
  }
  return true;
}

// Reads exactly n bytes within a real-time limit (-1: no limit). With
// serveSends, messages sent to the calling thread are handled while it waits,
// so two processes sending to each other's windows do not deadlock.
bool ReadAll(int fd, void* data, std::size_t n, int timeoutMs, bool serveSends = false) {
  char* p = static_cast<char*>(data);
  const auto start = std::chrono::steady_clock::now();
  while (n) {
    int slice = timeoutMs;
    if (timeoutMs >= 0) {
      const auto spent =
          std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start);
      slice = static_cast<int>(std::max<long long>(0, timeoutMs - spent.count()));
    }
    if (serveSends) {
      ProcessPendingSends();
      slice = slice < 0 ? 2 : std::min(slice, 2);
    }
    pollfd pfd{fd, POLLIN, 0};
    const int r = ::poll(&pfd, 1, slice);
    if (r < 0 && errno == EINTR) continue;
    if (r == 0 && serveSends &&
        (timeoutMs < 0 || std::chrono::steady_clock::now() - start < std::chrono::milliseconds(timeoutMs)))
      continue;
    if (r <= 0) return false;
    const ssize_t got = ::recv(fd, p, n, 0);
    if (got <= 0) {
      if (got < 0 && errno == EINTR) continue;
      return false;
    }
    p += got;
    n -= static_cast<std::size_t>(got);
  }
  return true;
}

struct Job {
  int fd = -1;
  Request request;
};

struct ServerState {
  std::mutex mutex;
  std::set<std::string> listening;
  // Requests whose reply is not written yet: a message posted to us may end
  // the process before the poster hears that it arrived.
  std::atomic<int> inFlight{0};
  // Message numbers other processes may post or send here, besides registered ones.
  std::mutex filterMutex;
  std::set<UINT> allowed;
  // Whole requests waiting for a worker; guarded by poolMutex.
  std::mutex poolMutex;
  std::condition_variable poolWake;
  std::deque<Job> jobs;
  std::size_t workers = 0;
  std::size_t idleWorkers = 0;
  // Socket paths for the SIGTERM handler, which may not allocate.
  char termPaths[4][sizeof(sockaddr_un{}.sun_path)] = {};
  std::atomic<int> termPathCount{0};
};

ServerState& St() {
  static ServerState& s = zu::win::detail::Shared<ServerState>("remote.server");
  return s;
}

constexpr std::size_t kMaxWorkers = 8;      // a send may block for its time-out
constexpr std::size_t kMaxQueuedJobs = 64;  // beyond that a request is answered "busy"
constexpr std::size_t kMaxOpenReads = 256;  // beyond that the oldest unread connection is dropped
constexpr int kReadDeadlineMs = 5000;
constexpr DWORD kErrorBusy = 170;  // ERROR_BUSY
constexpr UINT kFirstRegisteredMessage = 0xC000;

bool MayCrossProcesses(UINT msg) {
  if (msg >= kFirstRegisteredMessage && msg <= 0xFFFF) return true;
  std::lock_guard<std::mutex> lock(St().filterMutex);
  return St().allowed.count(msg) != 0;
}

Reply Handle(const Request& q) {
  Reply r;
  const HWND hwnd = reinterpret_cast<HWND>(static_cast<std::uintptr_t>(q.hwnd));
  if (!IsLocalHwnd(hwnd) || !IsWindow(hwnd)) {
    r.error = ERROR_INVALID_WINDOW_HANDLE;
    return r;
  }
  if ((q.op == kPost || q.op == kSend) && !MayCrossProcesses(q.msg)) {
    // Its parameters may be pointers of ours: a number from outside must not become one.
    std::fprintf(stderr, "window socket: refused message %u from another process\n", q.msg);
    r.error = ERROR_ACCESS_DENIED;
    return r;
  }
  switch (q.op) {
    case kIsWindow: r.ok = 1; break;
    case kPost: r.ok = PostMessageW(hwnd, q.msg, static_cast<WPARAM>(q.wParam), static_cast<LPARAM>(q.lParam)); break;
    case kSend: {
      DWORD_PTR result = 0;
      r.ok = SendMessageTimeoutW(hwnd, q.msg, static_cast<WPARAM>(q.wParam), static_cast<LPARAM>(q.lParam), SMTO_NORMAL,
                                 q.timeoutMs, &result) != 0;
      r.result = static_cast<std::int64_t>(result);
      break;
    }
    case kShow:
      r.ok = 1;
      r.result = ShowWindow(hwnd, q.cmd);
      break;
    case kSetPos:
      r.ok = SetWindowPos(hwnd, reinterpret_cast<HWND>(static_cast<std::uintptr_t>(q.insertAfter)), q.x, q.y, q.cx,
                          q.cy, q.flags);
      break;
    case kForeground: r.ok = SetForegroundWindow(hwnd); break;
    case kThreadId:
      r.ok = 1;
      r.result = GetWindowThreadProcessId(hwnd, nullptr);
      break;
    default: r.error = ERROR_INVALID_PARAMETER; break;
  }
  if (!r.ok && !r.error) r.error = GetLastError();
  return r;
}

void SetBlocking(int fd) {
  const int flags = ::fcntl(fd, F_GETFL);
  if (flags >= 0) ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
}

void Answer(const Job& job) {
  ++St().inFlight;
  const Reply r = Handle(job.request);
  WriteAll(job.fd, &r, sizeof(r));
  --St().inFlight;
  ::close(job.fd);
}

void Worker() {
  ServerState& s = St();
  std::unique_lock<std::mutex> lock(s.poolMutex);
  for (;;) {
    ++s.idleWorkers;
    s.poolWake.wait(lock, [&] { return !s.jobs.empty(); });
    --s.idleWorkers;
    Job job = s.jobs.front();
    s.jobs.pop_front();
    lock.unlock();
    Answer(job);
    lock.lock();
  }
}

// Hands a whole request to the pool; a full queue answers "busy" at once.
void Dispatch(Job job) {
  ServerState& s = St();
  SetBlocking(job.fd);
  {
    std::lock_guard<std::mutex> lock(s.poolMutex);
    if (s.jobs.size() < kMaxQueuedJobs) {
      s.jobs.push_back(job);
      if (s.idleWorkers < s.jobs.size() && s.workers < kMaxWorkers) {
        ++s.workers;
        std::thread(Worker).detach();
      }
      s.poolWake.notify_one();
      return;
    }
  }
  Reply busy;
  busy.error = kErrorBusy;
  WriteAll(job.fd, &busy, sizeof(busy));
  ::close(job.fd);
}

struct PendingRead {
  int fd = -1;
  Request request;
  std::size_t got = 0;
  std::chrono::steady_clock::time_point deadline;
};

// Only processes of this user may drive our windows.
bool SameUser(int fd) {
  ucred cred{};
  socklen_t len = sizeof(cred);
  return getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &cred, &len) == 0 && cred.uid == getuid();
}

// Reads one request from each connection, all in one thread.
void Listen(int listener) {
  std::deque<PendingRead> reads;
  std::vector<pollfd> fds;
  for (;;) {
    const auto now = std::chrono::steady_clock::now();
    while (!reads.empty() && reads.front().deadline <= now) {  // deadlines are in arrival order
      ::close(reads.front().fd);
      reads.pop_front();
    }
    int timeout = -1;
    if (!reads.empty())
      timeout = static_cast<int>(
          std::chrono::duration_cast<std::chrono::milliseconds>(reads.front().deadline - now).count() + 1);
    fds.assign(1, pollfd{listener, POLLIN, 0});
    for (const auto& r : reads) fds.push_back(pollfd{r.fd, POLLIN, 0});
    const int n = ::poll(fds.data(), fds.size(), timeout);
    if (n < 0 && errno != EINTR) return;
    if (n <= 0) continue;
    std::vector<bool> drop(reads.size(), false);
    for (std::size_t i = 0; i < reads.size(); ++i) {
      if (!fds[i + 1].revents) continue;
      PendingRead& r = reads[i];
      char* p = reinterpret_cast<char*>(&r.request) + r.got;
      const ssize_t got = ::recv(r.fd, p, sizeof(r.request) - r.got, 0);
      if (got < 0 && (errno == EINTR || errno == EAGAIN)) continue;
      drop[i] = true;
      if (got <= 0) {
        ::close(r.fd);
        continue;
      }
      r.got += static_cast<std::size_t>(got);
      if (r.got < sizeof(r.request)) {
        drop[i] = false;
      } else if (r.request.magic == kMagic) {
        Dispatch(Job{r.fd, r.request});
      } else {
        ::close(r.fd);
      }
    }
    std::deque<PendingRead> kept;
    for (std::size_t i = 0; i < reads.size(); ++i)
      if (!drop[i]) kept.push_back(reads[i]);
    reads.swap(kept);
    if (fds[0].revents) {
      const int client = ::accept4(listener, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
      if (client < 0) {
        if (errno == EINTR || errno == ECONNABORTED || errno == EAGAIN || errno == EMFILE || errno == ENFILE) continue;
        return;
      }
      if (!SameUser(client)) {
        ::close(client);
        continue;
      }
      if (reads.size() >= kMaxOpenReads) {
        ::close(reads.front().fd);
        reads.pop_front();
      }
      reads.push_back(PendingRead{client, Request{}, 0,
                                  std::chrono::steady_clock::now() + std::chrono::milliseconds(kReadDeadlineMs)});
    }
  }
}

void AtExitUnlink() {
  {
    std::lock_guard<std::mutex> lock(St().mutex);
    for (const auto& dir : St().listening) ::unlink(SocketPath(dir, CurrentPid()).c_str());
  }
  // Let replies being written go out (briefly: a request blocked in a send never ends here).
  for (int i = 0; i < 100 && St().inFlight.load() > 0; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(2));
}

struct sigaction gPreviousTerm {};

// A terminated process takes its socket files with it, then ends as SIGTERM would have ended it.
void OnTerminate(int sig, siginfo_t* info, void* context) {
  ServerState& s = St();
  const int count = s.termPathCount.load();
  for (int i = 0; i < count; ++i) ::unlink(s.termPaths[i]);
  if (gPreviousTerm.sa_flags & SA_SIGINFO) {
    if (gPreviousTerm.sa_sigaction) gPreviousTerm.sa_sigaction(sig, info, context);
    return;
  }
  if (gPreviousTerm.sa_handler != SIG_DFL && gPreviousTerm.sa_handler != SIG_IGN) {
    gPreviousTerm.sa_handler(sig);
    return;
  }
  if (gPreviousTerm.sa_handler == SIG_IGN) return;
  ::signal(sig, SIG_DFL);
  ::raise(sig);
}

void RemoveSocketOnTerminate(const std::string& path) {
  ServerState& s = St();
  const int index = s.termPathCount.load();
  if (index >= static_cast<int>(std::size(s.termPaths)) || path.size() >= sizeof(s.termPaths[0])) return;
  std::memcpy(s.termPaths[index], path.c_str(), path.size() + 1);
  s.termPathCount.store(index + 1);
  if (index != 0) return;
  struct sigaction sa {};
  sa.sa_sigaction = OnTerminate;
  sa.sa_flags = SA_SIGINFO;
  sigemptyset(&sa.sa_mask);
  sigaction(SIGTERM, &sa, &gPreviousTerm);
}

int Connect(DWORD pid) {
  const std::string path = SocketPath(paths::RuntimeDir(), pid);
  sockaddr_un addr{};
  addr.sun_family = AF_UNIX;
  if (path.empty() || path.size() >= sizeof(addr.sun_path)) return -1;
  std::memcpy(addr.sun_path, path.c_str(), path.size() + 1);
  const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return -1;
  if (::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof(addr)) != 0) {
    ::close(fd);
    return -1;
  }
  return fd;
}

bool Call(HWND hwnd, Request q, Reply* r, int timeoutMs, bool serveSends = false) {
  const DWORD pid = HwndPid(hwnd);
  if (pid == 0 || (kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH)) return false;
  const int fd = Connect(pid);
  if (fd < 0) return false;
  q.hwnd = static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(hwnd));
  const bool ok = WriteAll(fd, &q, sizeof(q)) && ReadAll(fd, r, sizeof(*r), timeoutMs, serveSends);
  ::close(fd);
  return ok;
}

bool Simple(HWND hwnd, Request q) {
  Reply r;
  if (!Call(hwnd, q, &r, 5000)) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return false;
  }
  if (!r.ok) SetLastError(r.error);
  return r.ok != 0;
}

}  // namespace

void EnsureWindowServer() {
  const std::string dir = paths::RuntimeDir();
  std::lock_guard<std::mutex> lock(St().mutex);
  if (St().listening.count(dir)) return;
  const std::string path = SocketPath(dir, CurrentPid());
  sockaddr_un addr{};
  addr.sun_family = AF_UNIX;
  if (path.empty() || path.size() >= sizeof(addr.sun_path)) return;
  std::memcpy(addr.sun_path, path.c_str(), path.size() + 1);
  const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return;
  ::unlink(path.c_str());  // left by an earlier process with our pid
  if (::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof(addr)) != 0 || ::listen(fd, 64) != 0) {
    ::close(fd);
    return;
  }
  if (St().listening.empty()) std::atexit(AtExitUnlink);
  St().listening.insert(dir);
  RemoveSocketOnTerminate(path);
  std::thread(Listen, fd).detach();
}

}  // namespace zu::win::detail

BOOL ChangeWindowMessageFilter(UINT msg, DWORD flag) {
  using zu::win::detail::St;
  if (flag != MSGFLT_ADD && flag != MSGFLT_REMOVE) {
    zu::win::detail::SetError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  std::lock_guard<std::mutex> lock(St().filterMutex);
  if (flag == MSGFLT_ADD)
    St().allowed.insert(msg);
  else
    St().allowed.erase(msg);
  return TRUE;
}

namespace zu::win::detail {

bool RemoteIsWindow(HWND hwnd) {
  Request q;
  q.op = kIsWindow;
  Reply r;
  return Call(hwnd, q, &r, 5000) && r.ok;
}

bool RemotePost(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  Request q;
  q.op = kPost;
  q.msg = msg;
  q.wParam = wParam;
  q.lParam = lParam;
  return Simple(hwnd, q);
}

LRESULT RemoteSend(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam, std::uint64_t timeoutMs, bool* ok) {
  Request q;
  q.op = kSend;
  q.msg = msg;
  q.wParam = wParam;
  q.lParam = lParam;
  q.timeoutMs = timeoutMs >= INFINITE ? INFINITE : static_cast<std::uint32_t>(timeoutMs);
  Reply r;
  // The owner enforces the time-out on its clock; the margin covers the trip.
  const int wait = timeoutMs >= INFINITE ? -1 : static_cast<int>(std::min<std::uint64_t>(timeoutMs, 3'600'000)) + 2000;
  *ok = Call(hwnd, q, &r, wait, true) && r.ok;
  if (!*ok) SetLastError(r.error ? r.error : ERROR_INVALID_WINDOW_HANDLE);
  return *ok ? static_cast<LRESULT>(r.result) : 0;
}

bool RemoteShowWindow(HWND hwnd, int cmd) {
  Request q;
  q.op = kShow;
  q.cmd = cmd;
  Reply r;
  if (!Call(hwnd, q, &r, 5000) || !r.ok) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return false;
  }
  return r.result != 0;  // ShowWindow answers "was it visible"
}

bool RemoteSetWindowPos(HWND hwnd, HWND insertAfter, int x, int y, int cx, int cy, UINT flags) {
  Request q;
  q.op = kSetPos;
  q.insertAfter = static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(insertAfter));
  q.x = x;
  q.y = y;
  q.cx = cx;
  q.cy = cy;
  q.flags = flags;
  return Simple(hwnd, q);
}

bool RemoteSetForeground(HWND hwnd) {
  Request q;
  q.op = kForeground;
  return Simple(hwnd, q);
}

DWORD RemoteThreadId(HWND hwnd) {
  Request q;
  q.op = kThreadId;
  Reply r;
  return Call(hwnd, q, &r, 5000) && r.ok ? static_cast<DWORD>(r.result) : 0;
}

}  // namespace zu::win::detail
