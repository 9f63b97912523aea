// Windows of other processes: each process that owns windows answers on a
// Unix socket "win-<pid>.sock" in the user's runtime folder. One request per
// connection; only integer parameters cross.
#include "remote.h"
#include "shared.h"

#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <functional>
#include <mutex>
#include <set>
#include <string>
#include <thread>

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
                std::hash<std::string>{}(dir) & 0xFFFFFFFFu);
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
      const auto spent = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start);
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

Reply Handle(const Request& q) {
  Reply r;
  const HWND hwnd = reinterpret_cast<HWND>(static_cast<std::uintptr_t>(q.hwnd));
  if (!IsLocalHwnd(hwnd) || !IsWindow(hwnd)) {
    r.error = ERROR_INVALID_WINDOW_HANDLE;
    return r;
  }
  switch (q.op) {
    case kIsWindow: r.ok = 1; break;
    case kPost: r.ok = PostMessageW(hwnd, q.msg, static_cast<WPARAM>(q.wParam), static_cast<LPARAM>(q.lParam)); break;
    case kSend: {
      DWORD_PTR result = 0;
      r.ok = SendMessageTimeoutW(hwnd, q.msg, static_cast<WPARAM>(q.wParam), static_cast<LPARAM>(q.lParam),
                                 SMTO_NORMAL, q.timeoutMs, &result) != 0;
      r.result = static_cast<std::int64_t>(result);
      break;
    }
    case kShow: r.ok = 1; r.result = ShowWindow(hwnd, q.cmd); break;
    case kSetPos:
      r.ok = SetWindowPos(hwnd, reinterpret_cast<HWND>(static_cast<std::uintptr_t>(q.insertAfter)), q.x, q.y, q.cx,
                          q.cy, q.flags);
      break;
    case kForeground: r.ok = SetForegroundWindow(hwnd); break;
    case kThreadId: r.ok = 1; r.result = GetWindowThreadProcessId(hwnd, nullptr); break;
    default: r.error = ERROR_INVALID_PARAMETER; break;
  }
  if (!r.ok && !r.error) r.error = GetLastError();
  return r;
}

struct ServerState {
  std::mutex mutex;
  std::set<std::string> listening;
  // Requests whose reply is not written yet: a message posted to us may end
  // the process before the poster hears that it arrived.
  std::atomic<int> inFlight{0};
};

ServerState& St() {
  static ServerState& s = zu::win::detail::Shared<ServerState>("remote.server");
  return s;
}

void Serve(int client) {
  ucred cred{};
  socklen_t len = sizeof(cred);
  Request q;
  // Only processes of this user may drive our windows.
  if (getsockopt(client, SOL_SOCKET, SO_PEERCRED, &cred, &len) == 0 && cred.uid == getuid() &&
      ReadAll(client, &q, sizeof(q), 5000) && q.magic == kMagic) {
    ++St().inFlight;
    const Reply r = Handle(q);
    WriteAll(client, &r, sizeof(r));
    --St().inFlight;
  }
  ::close(client);
}

void AtExitUnlink() {
  {
    std::lock_guard<std::mutex> lock(St().mutex);
    for (const auto& dir : St().listening) ::unlink(SocketPath(dir, CurrentPid()).c_str());
  }
  // Let replies being written go out (briefly: a request blocked in a send never ends here).
  for (int i = 0; i < 100 && St().inFlight.load() > 0; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(2));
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
  std::thread([fd] {
    for (;;) {
      const int client = ::accept4(fd, nullptr, nullptr, SOCK_CLOEXEC);
      if (client < 0) {
        if (errno == EINTR || errno == ECONNABORTED) continue;
        return;
      }
      // A send may block for its time-out: every request gets its own thread.
      std::thread(Serve, client).detach();
    }
  }).detach();
}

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
