#include "x_server.h"

#include <X11/Xlib.h>
#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <chrono>
#include <thread>

#include "wait_until.h"

namespace zu::journey {
namespace {

// Xvfb writes the display number it took to this descriptor.
constexpr int kDisplayFd = 9;

bool WindowManagerRuns(const std::string& display) {
  Display* d = XOpenDisplay(display.c_str());
  if (d == nullptr) return false;
  const Atom check = XInternAtom(d, "_NET_SUPPORTING_WM_CHECK", False);
  Atom type;
  int format;
  unsigned long count = 0, after;
  unsigned char* data = nullptr;
  const bool up = XGetWindowProperty(d, DefaultRootWindow(d), check, 0, 1, False, AnyPropertyType, &type, &format,
                                     &count, &after, &data) == Success &&
                  count == 1;
  if (data != nullptr) XFree(data);
  XCloseDisplay(d);
  return up;
}

}  // namespace

std::unique_ptr<XServer> XServer::Start(const std::string& logDir, int width, int height, std::string* whyNot) {
  int fds[2];
  if (pipe2(fds, O_CLOEXEC) != 0) {
    *whyNot = "no pipe";
    return nullptr;
  }
  std::unique_ptr<XServer> server(new XServer());
  const std::string screen = std::to_string(width) + "x" + std::to_string(height) + "x24";
  server->xvfb_ = ChildProcess::Start({"/usr/bin/Xvfb", "-displayfd", std::to_string(kDisplayFd), "-screen", "0",
                                       screen, "-nolisten", "tcp", "-noreset"},
                                      {}, logDir + "/xvfb.log", whyNot, fds[1], kDisplayFd);
  close(fds[1]);
  if (!server->xvfb_) {
    close(fds[0]);
    return nullptr;
  }
  std::string number;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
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
  server->display_ = ":" + number.substr(0, number.find('\n'));
  server->windowManager_ = ChildProcess::Start({"/usr/bin/openbox", "--sm-disable"}, {"DISPLAY=" + server->display_},
                                               logDir + "/openbox.log", whyNot);
  if (!server->windowManager_) return nullptr;
  if (!testkit::WaitUntil([&] { return WindowManagerRuns(server->display_); }, 20)) {
    *whyNot = "openbox did not come up on " + server->display_;
    return nullptr;
  }
  return server;
}

XServer::~XServer() {
  windowManager_.reset();
  xvfb_.reset();
}

}  // namespace zu::journey
