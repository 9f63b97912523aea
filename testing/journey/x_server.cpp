/*
 * Brings up a virtual X display with a window manager on it, for windows to be shown and clicked.
 * Xvfb picks a free display and reports it through a pipe; openbox is then started on that
 * display, and the server is handed out only once openbox answers. On failure the result is null
 * and the half-built object is destroyed.
 */
#include "x_server.h"

#include <X11/Xlib.h>
#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <chrono>
#include <thread>

#include "display_fd.h"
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
  // A missing property also returns Success, with a count of 0, so the count has to be checked
  // too.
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
  // Leaves the write end with Xvfb alone, so the read end meets end of file if Xvfb dies without
  // reporting.
  close(fds[1]);
  if (!server->xvfb_) {
    close(fds[0]);
    return nullptr;
  }
  server->display_ = testkit::ReadDisplayName(fds[0], 20);
  close(fds[0]);
  if (server->display_.empty()) {
    *whyNot = "Xvfb did not report a display";
    return nullptr;
  }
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
  // The window manager is a client of Xvfb, so it goes first.
  windowManager_.reset();
  xvfb_.reset();
}

}  // namespace zu::journey
