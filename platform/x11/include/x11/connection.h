// One connection to an X server and the thread that owns it. Every Xlib call
// on this connection runs on the event thread, so callers post tasks instead
// of sharing the Display.
#pragma once

#include <X11/Xlib.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <unordered_map>

#include "win/api.h"

ZU_WIN_API_BEGIN

namespace zu::x11 {

// Receives the events of one X window (or of the root window).
class EventTarget {
 public:
  virtual ~EventTarget() = default;
  virtual void OnEvent(XEvent& event) = 0;
};

class Connection {
 public:
  // Opens `name` (nullptr: $DISPLAY). Returns nullptr when there is no display.
  static std::unique_ptr<Connection> Open(const char* name = nullptr);
  ~Connection();
  Connection(const Connection&) = delete;
  Connection& operator=(const Connection&) = delete;

  // Runs fn on the event thread. Ignored once the connection has closed.
  void Post(std::function<void()> fn);
  // Runs fn on the event thread once delayMs have passed. Real time: it waits on
  // other clients of the server (a window manager's answer), not on the program.
  void PostAfter(int delayMs, std::function<void()> fn);
  // Runs fn on the event thread and waits for it (inline when already there).
  // Returns false when it did not run within timeoutMs or the connection is gone.
  bool Call(const std::function<void()>& fn, int timeoutMs = 2000);
  bool OnEventThread() const { return std::this_thread::get_id() == thread_.get_id(); }
  bool Alive() const { return alive_; }

  // Event-thread only from here on.
  Display* display() const { return display_; }
  ::Window root() const { return root_; }
  int screen() const { return screen_; }
  Atom atom(const char* name);
  void AddTarget(::Window window, std::shared_ptr<EventTarget> target);
  void RemoveTarget(::Window window);
  bool HasTarget(::Window window) const { return targets_.count(window) != 0; }
  // Handlers of root-window events (hot keys, screen changes, properties).
  void AddRootTarget(std::shared_ptr<EventTarget> target);
  void RemoveRootTarget(const std::shared_ptr<EventTarget>& target);
  // A window manager that speaks the extended hints is running.
  bool HasWindowManager();
  // A 32-bit TrueColor visual for per-pixel alpha, when the server has one.
  Visual* ArgbVisual(Colormap* colormap);
  // Runs fn and reports the first X error code it caused (0 for none).
  int Trapped(const std::function<void()>& fn);
  // Time of the newest event seen, for requests that want a server timestamp.
  Time lastTime() const { return lastTime_; }
  // Input method, nullptr when none could be opened.
  XIM inputMethod() const { return im_; }
  const std::string& displayName() const { return name_; }

 private:
  explicit Connection(Display* display);
  void Run();
  void Dispatch(XEvent& event);
  void Wake();
  void RunTasks();
  // Moves the delayed tasks that are due to the queue; the wait until the next one (-1: none).
  int TakeDueTasks();
  bool ProbeWindowManager();

  Display* display_ = nullptr;
  std::string name_;
  ::Window root_ = 0;
  int screen_ = 0;
  XIM im_ = nullptr;
  int wakeFd_ = -1;
  std::atomic<bool> alive_{true};
  std::atomic<bool> stopping_{false};
  Time lastTime_ = CurrentTime;
  std::mutex mutex_;
  std::deque<std::function<void()>> tasks_;
  std::multimap<std::chrono::steady_clock::time_point, std::function<void()>> delayed_;
  std::unordered_map<std::string, Atom> atoms_;
  std::map<::Window, std::shared_ptr<EventTarget>> targets_;
  std::vector<std::shared_ptr<EventTarget>> rootTargets_;
  bool wmKnown_ = false;
  bool hasWm_ = false;
  bool argbChecked_ = false;
  Visual* argbVisual_ = nullptr;
  Colormap argbColormap_ = 0;
  std::thread thread_;
};

}  // namespace zu::x11

ZU_WIN_API_END
