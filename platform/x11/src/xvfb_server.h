// A private X server for the display tests, on a display number it picks itself.
#pragma once

#include <X11/Xlib.h>

#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "x11/display.h"
#include "x11/types.h"

namespace zu::x11::testing {

class XvfbServer {
 public:
  // nullptr (with the reason) when Xvfb is not installed or does not come up.
  static std::unique_ptr<XvfbServer> Start(std::string* whyNot);
  ~XvfbServer();
  const std::string& name() const { return name_; }

 private:
  XvfbServer() = default;
  int pid_ = -1;
  std::string name_;
};

// One server per test process, stopped at exit.
XvfbServer* SharedXvfb(std::string* whyNot);

// Presents the layer's windows on a server for one test, and stops presenting
// when the test ends, also when an assertion ends it early.
class DisplaySession {
 public:
  explicit DisplaySession(const std::string& display) : started_(StartDisplay(display.c_str())) {}
  ~DisplaySession() { StopDisplay(); }
  DisplaySession(const DisplaySession&) = delete;
  DisplaySession& operator=(const DisplaySession&) = delete;
  bool started() const { return started_; }

 private:
  bool started_;
};

#define ZU_REQUIRE_XVFB(server)                              \
  std::string whyNoXvfb;                                     \
  auto* server = ::zu::x11::testing::SharedXvfb(&whyNoXvfb); \
  if (server == nullptr) GTEST_SKIP() << whyNoXvfb

// Collects what the backend reports; waits are bounded real-time waits on the server.
class RecordingSink : public Sink {
 public:
  struct Message {
    WindowKey key;
    UINT msg;
    WPARAM wParam;
    LPARAM lParam;
  };
  void Post(WindowKey key, UINT msg, WPARAM wp, LPARAM lp) override;
  LRESULT HitTest(WindowKey, int x, int y) override;
  void Moved(WindowKey key, const Rect& r) override;
  void StateChanged(WindowKey key, ShowState state) override;
  void Activated(WindowKey key, bool active) override;

  // Waits until a message satisfying pred has been posted; returns it.
  bool WaitFor(const std::function<bool(const Message&)>& pred, Message* out = nullptr, int timeoutMs = 10000);
  bool WaitForMessage(UINT msg, Message* out = nullptr, int timeoutMs = 10000);
  std::vector<Message> Messages();
  std::vector<Rect> Moves();
  std::vector<ShowState> States();
  std::vector<bool> Activations();
  // Waits until check() holds over the recorded state.
  bool WaitUntil(const std::function<bool()>& check, int timeoutMs = 10000);
  void Clear();
  // Hit-test answer for presses inside `area` (screen coordinates).
  void SetHit(const Rect& area, LRESULT hit);

 private:
  std::mutex m_;
  std::condition_variable cv_;
  std::vector<Message> messages_;
  std::vector<Rect> moves_;
  std::vector<ShowState> states_;
  std::vector<bool> activations_;
  Rect hitArea_;
  LRESULT hit_ = HTCLIENT;
};

// A window manager on a server, for the tests of what it does with our requests.
class WindowManager {
 public:
  // nullptr (with the reason) when none is installed or it does not come up.
  static std::unique_ptr<WindowManager> Start(const std::string& display, std::string* whyNot);
  ~WindowManager();

 private:
  WindowManager() = default;
  int pid_ = -1;
};

// A client of its own for looking at the server from outside, as another program would.
class Probe {
 public:
  explicit Probe(const std::string& display);
  ~Probe();
  Display* display() const { return d_; }
  // Polls until check() holds or timeoutMs passes.
  bool Until(const std::function<bool()>& check, int timeoutMs = 10000);

 private:
  Display* d_ = nullptr;
};

}  // namespace zu::x11::testing
