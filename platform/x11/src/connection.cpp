/*
 * Runs one X server connection on its own event thread. Open() installs the process-wide handlers
 * and connects; the constructor starts Run(), which alternates between queued tasks, X events and
 * a poll on the X socket and an eventfd. Other threads hand work over through Post(), PostAfter()
 * and Call(), which queue it under mutex_ and wake the poll. Dispatch() routes events by window to
 * targets_, or to rootTargets_ for the root window. Once the server is lost, alive_ turns false
 * and queued tasks no longer run.
 */
#include "x11/connection.h"

#include <X11/Xatom.h>
#include <X11/XKBlib.h>
#include <X11/Xutil.h>
#include <poll.h>
#include <signal.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <algorithm>
#include <clocale>
#include <cstring>

namespace zu::x11 {
namespace {

// Xlib's error handlers are process-wide: errors are recorded per display and
// read back by Trapped(), instead of the default handler ending the process.
std::mutex gErrorMutex;
std::map<Display*, int> gErrors;
// Points at the alive_ member of each open Connection; the destructor removes the entry so that
// OnIoExit() cannot write to a destroyed object.
std::map<Display*, std::atomic<bool>*> gAliveFlags;

int OnXError(Display* display, XErrorEvent* error) {
  std::lock_guard lock(gErrorMutex);
  int& slot = gErrors[display];
  // Only the first error is kept, since later ones often follow from it: BadWindow (3) and then
  // BadMatch (8) leaves 3.
  if (slot == 0) slot = error->error_code;
  return 0;
}

// Returning lets Xlib go on to the display's exit handler, which is OnIoExit().
int OnIoError(Display*) { return 0; }

// The server went away: mark the connection dead instead of exiting.
void OnIoExit(Display* display, void*) {
  std::lock_guard lock(gErrorMutex);
  auto it = gAliveFlags.find(display);
  if (it != gAliveFlags.end()) *it->second = false;
}

// Text input needs a multibyte locale; the process's text is UTF-8 throughout.
void EnsureUtf8Ctype() {
  const char* current = std::setlocale(LC_CTYPE, nullptr);
  if (current == nullptr || std::strcmp(current, "C") == 0 || std::strcmp(current, "POSIX") == 0) {
    std::setlocale(LC_CTYPE, "C.UTF-8");
  }
}

// Writing to a server that went away raises SIGPIPE, whose default ends the
// process; the write fails instead and the connection is marked dead.
void IgnoreBrokenPipes() {
  struct sigaction current {};
  if (sigaction(SIGPIPE, nullptr, &current) == 0 && current.sa_handler == SIG_DFL) {
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    sigaction(SIGPIPE, &ignore, nullptr);
  }
}

// CurrentTime (0) stands for "no timestamp"; Dispatch() then keeps the last known time.
Time EventTime(const XEvent& e) {
  switch (e.type) {
    case KeyPress:
    case KeyRelease: return e.xkey.time;
    case ButtonPress:
    case ButtonRelease: return e.xbutton.time;
    case MotionNotify: return e.xmotion.time;
    case EnterNotify:
    case LeaveNotify: return e.xcrossing.time;
    case PropertyNotify: return e.xproperty.time;
    default: return CurrentTime;
  }
}

}  // namespace

std::unique_ptr<Connection> Connection::Open(const char* name) {
  const char* use = name != nullptr ? name : std::getenv("DISPLAY");
  if (use == nullptr || *use == '\0') return nullptr;
  EnsureUtf8Ctype();
  IgnoreBrokenPipes();
  XSetErrorHandler(OnXError);
  XSetIOErrorHandler(OnIoError);
  Display* display = XOpenDisplay(use);
  if (display == nullptr) return nullptr;
  std::unique_ptr<Connection> connection(new Connection(display));
  connection->name_ = use;
  return connection;
}

Connection::Connection(Display* display) : display_(display) {
  screen_ = DefaultScreen(display_);
  root_ = RootWindow(display_, screen_);
  {
    std::lock_guard lock(gErrorMutex);
    gAliveFlags[display_] = &alive_;
  }
  // Xlib's default exit handler would end the process.
  XSetIOErrorExitHandler(display_, OnIoExit, nullptr);
  if (XSupportsLocale()) {
    XSetLocaleModifiers("");
    // The first attempt uses the input method the user's environment names; if it cannot be
    // opened, the second asks for Xlib's built-in one. im_ can still end up null.
    im_ = XOpenIM(display_, nullptr, nullptr, nullptr);
    if (im_ == nullptr) {
      XSetLocaleModifiers("@im=none");
      im_ = XOpenIM(display_, nullptr, nullptr, nullptr);
    }
  }
  // Held keys repeat as presses only, so repeats are told apart from new presses.
  XkbSetDetectableAutoRepeat(display_, True, nullptr);
  XSelectInput(display_, root_, PropertyChangeMask);
  wakeFd_ = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
  // Started last, because Run() uses the state set up above from its first pass.
  thread_ = std::thread([this] { Run(); });
}

Connection::~Connection() {
  // Set before Wake(), so the loop sees it when the poll returns. After the join no event thread
  // is left to use the targets.
  stopping_ = true;
  Wake();
  if (thread_.joinable()) thread_.join();
  delayed_.clear();  // what they would look at goes away with the connection
  targets_.clear();
  rootTargets_.clear();
  if (alive_) {
    if (im_ != nullptr) XCloseIM(im_);
    if (argbColormap_ != 0) XFreeColormap(display_, argbColormap_);
    XCloseDisplay(display_);
  }
  // After a lost server Xlib's state is unusable (closing it would block): it is left as it is.
  {
    std::lock_guard lock(gErrorMutex);
    // Erased only after XCloseDisplay(), which can still report errors through OnXError() and so
    // create the entry again.
    gAliveFlags.erase(display_);
    gErrors.erase(display_);
  }
  if (wakeFd_ >= 0) close(wakeFd_);
}

void Connection::Wake() {
  // The eventfd adds up its writes, so three wakes before a poll are cleared by one read.
  std::uint64_t one = 1;
  [[maybe_unused]] auto n = write(wakeFd_, &one, sizeof one);
}

void Connection::Post(std::function<void()> fn) {
  {
    std::lock_guard lock(mutex_);
    if (stopping_) return;
    tasks_.push_back(std::move(fn));
  }
  Wake();
}

void Connection::PostAfter(int delayMs, std::function<void()> fn) {
  {
    std::lock_guard lock(mutex_);
    if (stopping_) return;
    delayed_.emplace(std::chrono::steady_clock::now() + std::chrono::milliseconds(std::max(0, delayMs)), std::move(fn));
  }
  // A running poll still has the old timeout: a 10 ms task posted during a 5000 ms sleep would
  // otherwise run late.
  Wake();
}

// Moves due tasks to the end of tasks_ and returns the poll timeout for the next one, or -1 to
// wait without limit. Rounding up keeps the poll from ending too early: 2.3 ms left gives 3.
int Connection::TakeDueTasks() {
  std::lock_guard lock(mutex_);
  const auto now = std::chrono::steady_clock::now();
  while (!delayed_.empty() && delayed_.begin()->first <= now) {
    tasks_.push_back(std::move(delayed_.begin()->second));
    delayed_.erase(delayed_.begin());
  }
  if (delayed_.empty()) return -1;
  const auto wait = std::chrono::ceil<std::chrono::milliseconds>(delayed_.begin()->first - now).count();
  return static_cast<int>(std::max<long long>(1, wait));
}

// Runs fn on the event thread and waits for it. True means fn has returned; false means it has not
// run and will not run later, so fn may refer to the caller's locals. On the event thread itself
// fn runs directly, as waiting there would block the thread that has to run it.
bool Connection::Call(const std::function<void()>& fn, int timeoutMs) {
  if (OnEventThread()) {
    fn();
    XFlush(display_);
    return true;
  }
  if (!alive_ || stopping_) return false;
  struct State {
    std::mutex m;
    std::condition_variable cv;
    bool running = false;
    bool done = false;
    bool abandoned = false;
  };
  // Shared, because an abandoned task stays queued after this call has returned.
  auto state = std::make_shared<State>();
  Post([this, state, fn] {
    {
      std::lock_guard lock(state->m);
      if (state->abandoned) return;
      state->running = true;
    }
    fn();
    // What the caller asked for has reached the server when it goes on.
    if (alive_) XFlush(display_);
    std::lock_guard lock(state->m);
    state->done = true;
    state->cv.notify_all();
  });
  // A reply from the X server is real I/O: this wait is bounded in real time.
  std::unique_lock lock(state->m);
  if (state->cv.wait_for(lock, std::chrono::milliseconds(timeoutMs), [&] { return state->done; })) return true;
  if (state->running) {
    // fn may be using the caller's locals, so the timeout no longer applies. With a 100 ms limit,
    // a task that starts at 90 and takes 50 returns true at 140.
    state->cv.wait(lock, [&] { return state->done; });
    return true;
  }
  state->abandoned = true;
  return false;
}

void Connection::RunTasks() {
  for (;;) {
    std::function<void()> task;
    {
      std::lock_guard lock(mutex_);
      if (tasks_.empty()) return;
      task = std::move(tasks_.front());
      tasks_.pop_front();
    }
    // Runs without mutex_, so a task can post others; this same loop picks them up.
    if (alive_) task();
  }
}

void Connection::Run() {
  const int xfd = ConnectionNumber(display_);
  while (!stopping_ && alive_) {
    TakeDueTasks();
    RunTasks();
    while (alive_ && XPending(display_) > 0) {
      XEvent event;
      XNextEvent(display_, &event);
      // The input method sees each event first and keeps those it consumes.
      if (XFilterEvent(&event, None)) continue;
      Dispatch(event);
    }
    if (!alive_) break;
    XFlush(display_);
    // Flushing can read events into Xlib's queue. The socket would not show them as readable, and
    // the poll would sleep on them.
    if (XEventsQueued(display_, QueuedAlready) > 0) continue;
    const int timeout = TakeDueTasks();
    {
      std::lock_guard lock(mutex_);
      // Catches tasks that just came due or were posted; one posted after this check leaves
      // wakeFd_ readable, so the poll returns at once.
      if (!tasks_.empty()) continue;
    }
    pollfd fds[2] = {{xfd, POLLIN, 0}, {wakeFd_, POLLIN, 0}};
    if (poll(fds, 2, timeout) < 0) continue;
    if (fds[1].revents & POLLIN) {
      std::uint64_t value;
      [[maybe_unused]] auto n = read(wakeFd_, &value, sizeof value);
    }
  }
  // Work posted before the close still runs, so windows are destroyed on the server.
  if (alive_) {
    RunTasks();
    XSync(display_, False);
  }
}

void Connection::Dispatch(XEvent& event) {
  const Time t = EventTime(event);
  if (t != CurrentTime) lastTime_ = t;
  if (event.xany.window == root_) {
    // A window manager that starts or stops republishes its check window.
    if (event.type == PropertyNotify && event.xproperty.atom == atom("_NET_SUPPORTING_WM_CHECK")) wmKnown_ = false;
    // Iterates over a copy, so a handler can add or remove root targets.
    auto targets = rootTargets_;
    for (auto& target : targets) target->OnEvent(event);
    return;
  }
  auto it = targets_.find(event.xany.window);
  if (it == targets_.end()) return;
  auto target = it->second;  // may remove itself while handling
  target->OnEvent(event);
}

Atom Connection::atom(const char* name) {
  auto it = atoms_.find(name);
  if (it != atoms_.end()) return it->second;
  Atom a = XInternAtom(display_, name, False);
  atoms_.emplace(name, a);
  return a;
}

void Connection::AddTarget(::Window window, std::shared_ptr<EventTarget> target) {
  targets_[window] = std::move(target);
}

void Connection::RemoveTarget(::Window window) { targets_.erase(window); }

void Connection::AddRootTarget(std::shared_ptr<EventTarget> target) { rootTargets_.push_back(std::move(target)); }

void Connection::RemoveRootTarget(const std::shared_ptr<EventTarget>& target) { std::erase(rootTargets_, target); }

bool Connection::HasWindowManager() {
  if (wmKnown_) return hasWm_;
  wmKnown_ = true;
  hasWm_ = ProbeWindowManager();
  return hasWm_;
}

// The root names a check window, which must name itself in the same property. An id left behind by
// a manager that is gone fails the second read.
bool Connection::ProbeWindowManager() {
  Atom check = atom("_NET_SUPPORTING_WM_CHECK");
  auto readWindow = [&](::Window from, ::Window* out) {
    Atom type;
    int format;
    unsigned long count, after;
    unsigned char* data = nullptr;
    bool ok = false;
    Trapped([&] {
      if (XGetWindowProperty(display_, from, check, 0, 1, False, XA_WINDOW, &type, &format, &count, &after, &data) ==
              Success &&
          data != nullptr && count == 1 && format == 32) {
        *out = static_cast<::Window>(reinterpret_cast<unsigned long*>(data)[0]);
        ok = true;
      }
    });
    if (data != nullptr) XFree(data);
    return ok;
  };
  ::Window wm = 0, self = 0;
  return readWindow(root_, &wm) && readWindow(wm, &self) && self == wm;
}

Visual* Connection::ArgbVisual(Colormap* colormap) {
  if (!argbChecked_) {
    argbChecked_ = true;
    XVisualInfo info;
    if (XMatchVisualInfo(display_, screen_, 32, TrueColor, &info) && info.red_mask == 0xff0000 &&
        info.green_mask == 0xff00 && info.blue_mask == 0xff) {
      argbVisual_ = info.visual;
      argbColormap_ = XCreateColormap(display_, root_, argbVisual_, AllocNone);
    }
  }
  if (colormap != nullptr) *colormap = argbColormap_;
  return argbVisual_;
}

// The first XSync() lets errors of earlier requests arrive before the slot is cleared; the second
// waits for those of fn. Returns the first error code, or 0. A nested call would clear what the
// outer one has recorded.
int Connection::Trapped(const std::function<void()>& fn) {
  XSync(display_, False);
  {
    std::lock_guard lock(gErrorMutex);
    gErrors[display_] = 0;
  }
  fn();
  XSync(display_, False);
  std::lock_guard lock(gErrorMutex);
  return gErrors[display_];
}

}  // namespace zu::x11
