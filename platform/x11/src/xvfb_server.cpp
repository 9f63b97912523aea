/*
 * Runs Xvfb and openbox as child processes for tests and gives those tests two ways to see what
 * happened: a sink that records callbacks and a second X client that polls the server. Both Start
 * functions return an object only after the process has been seen to work; otherwise they return
 * null and put the reason in whyNot. The manager is given the display name of a running server, so
 * the server is started first and has to outlive it. The sink's callbacks and readers share one
 * mutex, and readers get copies, so a test can look at them while more callbacks arrive.
 */
#include "xvfb_server.h"

#include "display_fd.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <thread>

#include "display_fd.h"
#include "wait_until.h"

extern char** environ;

namespace zu::x11::testing {
namespace {

// Tries each PATH entry in order. With "/a:/b" (size 5) start goes 0, 3, 6, and 6 ends the loop.
// An empty entry is tried as "/Xvfb", not as the current directory.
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
  // Close-on-exec keeps both original ends out of the server; the dup2 copy made below does not
  // carry the flag, so that one survives the exec.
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
  std::vector<std::string> args = {
      binary, "-displayfd", std::to_string(kDisplayFd), "-screen", "0", "1280x800x24", "-nolisten", "tcp", "-noreset"};
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  pid_t pid = -1;
  const int rc = posix_spawn(&pid, binary.c_str(), &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  // Our copy of the write end has to go before reading, or the pipe would not reach end of file
  // when the child exits without writing.
  close(fds[1]);
  if (rc != 0) {
    close(fds[0]);
    *whyNot = "Xvfb did not start";
    return nullptr;
  }
  // The object owns the pid from here on, so each early return below also terminates and reaps the
  // child.
  std::unique_ptr<XvfbServer> server(new XvfbServer());
  server->pid_ = pid;
  server->name_ = testkit::ReadDisplayName(fds[0], 15);
  close(fds[0]);
  if (server->name_.empty()) {
    *whyNot = "Xvfb did not report a display";
    return nullptr;
  }
  // It answers once a client can connect.
  for (int i = 0; i < 100; ++i) {
    // Up to 100 tries with 20 ms between them, so about two seconds of sleeping at most.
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

// The first call starts the server and later calls share it. A failure is kept as well: there is
// no second try, and the same reason is handed out again. The caller does not own the pointer.
XvfbServer* SharedXvfb(std::string* whyNot) {
  static std::string reason;
  static std::unique_ptr<XvfbServer> server = XvfbServer::Start(&reason);
  *whyNot = reason;
  return server.get();
}

std::unique_ptr<WindowManager> WindowManager::Start(const std::string& display, std::string* whyNot) {
  const char* candidates[] = {"/usr/bin/openbox"};
  std::string binary;
  for (const char* c : candidates) {
    if (access(c, X_OK) == 0) binary = c;
  }
  if (binary.empty()) {
    *whyNot = "no window manager installed";
    return nullptr;
  }
  std::vector<std::string> env;
  for (char** e = environ; *e != nullptr; ++e) {
    // The inherited DISPLAY is left out so that the one appended below is the only one. Comparing
    // 8 characters includes the "=", so a longer name that merely begins with DISPLAY is kept.
    if (std::strncmp(*e, "DISPLAY=", 8) != 0) env.emplace_back(*e);
  }
  env.push_back("DISPLAY=" + display);
  std::vector<char*> envp;
  // Pointers are taken only once env has its final size; adding a string later could move the
  // others and leave these dangling.
  for (auto& e : env) envp.push_back(e.data());
  envp.push_back(nullptr);
  std::vector<std::string> args = {binary, "--sm-disable"};
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  pid_t pid = -1;
  const int rc = posix_spawn(&pid, binary.c_str(), &actions, nullptr, argv.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  if (rc != 0) {
    *whyNot = "the window manager did not start";
    return nullptr;
  }
  std::unique_ptr<WindowManager> wm(new WindowManager());
  wm->pid_ = pid;
  // It is up once it publishes its check window.
  Probe probe(display);
  const Atom check = XInternAtom(probe.display(), "_NET_SUPPORTING_WM_CHECK", False);
  const bool up = probe.Until(
      [&] {
        Atom type;
        int format;
        unsigned long count, after;
        unsigned char* data = nullptr;
        // A missing property also returns Success, but with a count of 0, hence the test on count.
        const bool present = XGetWindowProperty(probe.display(), DefaultRootWindow(probe.display()), check, 0, 1, False,
                                                AnyPropertyType, &type, &format, &count, &after, &data) == Success &&
                             count == 1;
        if (data != nullptr) XFree(data);
        return present;
      },
      10000);
  // ...and manages windows once a window mapped now shows. Requests made while it
  // starts up may be dropped, so the map is asked for again until it shows.
  ::Window test = XCreateSimpleWindow(probe.display(), DefaultRootWindow(probe.display()), 0, 0, 10, 10, 0, 0, 0);
  bool managing = false;
  // Skipped entirely when the check window never appeared; otherwise 40 attempts of 250 ms give
  // about ten seconds.
  for (int attempt = 0; up && !managing && attempt < 40; ++attempt) {
    XMapWindow(probe.display(), test);
    managing = probe.Until(
        [&] {
          XWindowAttributes a{};
          return XGetWindowAttributes(probe.display(), test, &a) && a.map_state == IsViewable;
        },
        250);
  }
  // The trial window is removed, and the removal synced, before any test gets the display.
  XDestroyWindow(probe.display(), test);
  XSync(probe.display(), False);
  if (!managing) {
    *whyNot = "the window manager did not come up";
    return nullptr;
  }
  return wm;
}

WindowManager::~WindowManager() {
  if (pid_ > 0) {
    kill(pid_, SIGTERM);
    waitpid(pid_, nullptr, 0);
  }
}

void RecordingSink::Post(WindowKey key, UINT msg, WPARAM wp, LPARAM lp) {
  std::lock_guard lock(m_);
  messages_.push_back({key, msg, wp, lp});
  cv_.notify_all();
}

void RecordingSink::StateChanged(WindowKey, ShowState state) {
  std::lock_guard lock(m_);
  states_.push_back(state);
  cv_.notify_all();
}

void RecordingSink::Activated(WindowKey, bool active) {
  std::lock_guard lock(m_);
  activations_.push_back(active);
  cv_.notify_all();
}

std::vector<ShowState> RecordingSink::States() {
  std::lock_guard lock(m_);
  return states_;
}

std::vector<bool> RecordingSink::Activations() {
  std::lock_guard lock(m_);
  return activations_;
}

// The check runs with the mutex released because it usually calls Moves() or States(), which lock
// it themselves. A notification can slip by between the check and the wait, so each wait is capped
// at 20 ms and the check is then repeated.
bool RecordingSink::WaitUntil(const std::function<bool()>& check, int timeoutMs) {
  const auto deadline = std::chrono::steady_clock::now() + zu::testkit::Deadline(std::chrono::milliseconds(timeoutMs));
  std::unique_lock lock(m_);
  for (;;) {
    lock.unlock();
    const bool ok = check();
    lock.lock();
    if (ok) return true;
    if (cv_.wait_until(lock, std::min(deadline, std::chrono::steady_clock::now() + std::chrono::milliseconds(20))) ==
        std::cv_status::no_timeout) {
      continue;
    }
    if (std::chrono::steady_clock::now() >= deadline) return false;
  }
}

// The point is treated as a one-pixel rectangle; overlap with the area from SetHit gives its hit
// code, anything else HTCLIENT.
LRESULT RecordingSink::HitTest(WindowKey, int x, int y) {
  std::lock_guard lock(m_);
  return hitArea_.Intersect(Rect{x, y, 1, 1}).Empty() ? HTCLIENT : hit_;
}

void RecordingSink::Moved(WindowKey, const Rect& r) {
  std::lock_guard lock(m_);
  moves_.push_back(r);
  cv_.notify_all();
}

// Searches everything recorded since the last Clear, so a message that arrived before the call
// counts, and the earliest match wins. The predicate runs under the mutex and must not call back
// into the sink.
bool RecordingSink::WaitFor(const std::function<bool(const Message&)>& pred, Message* out, int timeoutMs) {
  std::unique_lock lock(m_);
  const Message* found = nullptr;
  const bool ok = cv_.wait_for(lock, zu::testkit::Deadline(std::chrono::milliseconds(timeoutMs)), [&] {
    for (const auto& m : messages_) {
      if (pred(m)) {
        found = &m;
        return true;
      }
    }
    return false;
  });
  // found points into messages_, so the copy is made while the lock still keeps the vector from
  // growing.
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

// States and activations are kept, so a later wait on those still sees old entries.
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

// XSync makes the server process earlier requests before each check. The check runs at least once,
// even with a zero timeout, and one that always returns false turns this into a plain pause.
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
