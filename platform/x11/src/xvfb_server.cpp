#include "xvfb_server.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <thread>

extern char** environ;

namespace zu::x11::testing {
namespace {

std::string FindXvfb() {
  const char* path = std::getenv("PATH");
  std::string dirs = path != nullptr ? path : "/usr/bin:/bin";
  std::size_t start = 0;
  while (start <= dirs.size()) {
    std::size_t end = dirs.find(':', start);
    if (end == std::string::npos) end = dirs.size();
    std::string candidate = dirs.substr(start, end - start) + "/Xvfb";
    if (access(candidate.c_str(), X_OK) == 0) return candidate;
    start = end + 1;
  }
  return {};
}

}  // namespace

std::unique_ptr<XvfbServer> XvfbServer::Start(std::string* whyNot) {
  const std::string binary = FindXvfb();
  if (binary.empty()) {
    *whyNot = "Xvfb is not installed";
    return nullptr;
  }
  int fds[2];
  if (pipe2(fds, O_CLOEXEC) != 0) {
    *whyNot = "no pipe";
    return nullptr;
  }
  // The server picks a free display number and writes it to this descriptor.
  constexpr int kDisplayFd = 9;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, fds[1], kDisplayFd);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  std::vector<std::string> args = {binary, "-displayfd", std::to_string(kDisplayFd), "-screen", "0", "1280x800x24",
                                   "-nolisten", "tcp", "-noreset"};
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  pid_t pid = -1;
  const int rc = posix_spawn(&pid, binary.c_str(), &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  close(fds[1]);
  if (rc != 0) {
    close(fds[0]);
    *whyNot = "Xvfb did not start";
    return nullptr;
  }
  std::unique_ptr<XvfbServer> server(new XvfbServer());
  server->pid_ = pid;
  std::string number;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(15);
  while (number.find('\n') == std::string::npos) {
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now()).count();
    pollfd p{fds[0], POLLIN, 0};
    if (left <= 0 || poll(&p, 1, static_cast<int>(left)) <= 0) break;
    char buf[32];
    const ssize_t n = read(fds[0], buf, sizeof buf);
    if (n <= 0) break;
    number.append(buf, static_cast<std::size_t>(n));
  }
  close(fds[0]);
  if (number.find('\n') == std::string::npos) {
    *whyNot = "Xvfb did not report a display";
    return nullptr;
  }
  server->name_ = ":" + number.substr(0, number.find('\n'));
  // It answers once a client can connect.
  for (int i = 0; i < 100; ++i) {
    if (Display* d = XOpenDisplay(server->name_.c_str())) {
      XCloseDisplay(d);
      return server;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  *whyNot = "Xvfb does not answer";
  return nullptr;
}

XvfbServer::~XvfbServer() {
  if (pid_ > 0) {
    kill(pid_, SIGTERM);
    int status = 0;
    waitpid(pid_, &status, 0);
  }
}

XvfbServer* SharedXvfb(std::string* whyNot) {
  static std::string reason;
  static std::unique_ptr<XvfbServer> server = XvfbServer::Start(&reason);
  *whyNot = reason;
  return server.get();
}

void RecordingSink::Post(WindowKey key, UINT msg, WPARAM wp, LPARAM lp) {
  std::lock_guard lock(m_);
  messages_.push_back({key, msg, wp, lp});
  cv_.notify_all();
}

LRESULT RecordingSink::HitTest(WindowKey, int x, int y) {
  std::lock_guard lock(m_);
  return hitArea_.Intersect(Rect{x, y, 1, 1}).Empty() ? HTCLIENT : hit_;
}

void RecordingSink::Moved(WindowKey, const Rect& r) {
  std::lock_guard lock(m_);
  moves_.push_back(r);
  cv_.notify_all();
}

bool RecordingSink::WaitFor(const std::function<bool(const Message&)>& pred, Message* out, int timeoutMs) {
  std::unique_lock lock(m_);
  const Message* found = nullptr;
  const bool ok = cv_.wait_for(lock, std::chrono::milliseconds(timeoutMs), [&] {
    for (const auto& m : messages_) {
      if (pred(m)) {
        found = &m;
        return true;
      }
    }
    return false;
  });
  if (ok && out != nullptr) *out = *found;
  return ok;
}

bool RecordingSink::WaitForMessage(UINT msg, Message* out, int timeoutMs) {
  return WaitFor([msg](const Message& m) { return m.msg == msg; }, out, timeoutMs);
}

std::vector<RecordingSink::Message> RecordingSink::Messages() {
  std::lock_guard lock(m_);
  return messages_;
}

std::vector<Rect> RecordingSink::Moves() {
  std::lock_guard lock(m_);
  return moves_;
}

void RecordingSink::Clear() {
  std::lock_guard lock(m_);
  messages_.clear();
  moves_.clear();
}

void RecordingSink::SetHit(const Rect& area, LRESULT hit) {
  std::lock_guard lock(m_);
  hitArea_ = area;
  hit_ = hit;
}

Probe::Probe(const std::string& display) : d_(XOpenDisplay(display.c_str())) {}

Probe::~Probe() {
  if (d_ != nullptr) XCloseDisplay(d_);
}

bool Probe::Until(const std::function<bool()>& check, int timeoutMs) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  for (;;) {
    XSync(d_, False);
    if (check()) return true;
    if (std::chrono::steady_clock::now() >= deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
}

}  // namespace zu::x11::testing
