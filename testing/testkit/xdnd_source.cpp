/*
 * Acts as the source of a drag by sending client messages to the target and reading its replies
 * from a private X connection. The object owns the XdndSelection from construction on, and
 * EnterAndMove has to come before Drop. Both wait through Serve, giving it a predicate that picks
 * out the reply they need; other events read meanwhile are dropped.
 */
#include "xdnd_source.h"

#include <X11/Xatom.h>

#include <cstdio>

#include "wait_until.h"

namespace zu::testkit {

XdndSource::XdndSource(const std::string& display) : d_(XOpenDisplay(display.c_str())) {
  if (d_ == nullptr) return;
  window_ = XCreateSimpleWindow(d_, DefaultRootWindow(d_), 0, 0, 1, 1, 0, 0, 0);
  // The target fetches the dropped data by asking this selection's owner, so ownership is taken
  // before a drag can start, and XSync waits until the server has processed it.
  XSetSelectionOwner(d_, Intern("XdndSelection"), window_, CurrentTime);
  XSync(d_, False);
}

XdndSource::~XdndSource() {
  if (d_ == nullptr) return;
  XDestroyWindow(d_, window_);
  XCloseDisplay(d_);
}

::Atom XdndSource::Intern(const char* name) { return XInternAtom(d_, name, False); }

long XdndSource::AwareVersion(::Window target) {
  ::Atom type = None;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  long version = 0;
  if (XGetWindowProperty(d_, target, Intern("XdndAware"), 0, 1, False, XA_ATOM, &type, &format, &count, &after,
                         &data) == Success &&
      data != nullptr && count == 1) {
    // Xlib hands over 32-bit property items as an array of longs, so the item is read as an Atom,
    // not as a four-byte integer.
    version = static_cast<long>(reinterpret_cast<::Atom*>(data)[0]);
  }
  if (data != nullptr) XFree(data);
  return version;
}

std::optional<bool> XdndSource::EnterAndMove(::Window target, const char* type, int x, int y) {
  const long self = static_cast<long>(window_);
  // The protocol version sits in the top byte (5 << 24 is 0x05000000). Bit 0 stays clear, which
  // says that the types all fit in this message's last three fields.
  Send(target, "XdndEnter", self, 5L << 24, static_cast<long>(Intern(type)), 0, 0);
  // The point is packed as x in the high 16 bits and y in the low: 100, 50 gives 0x00640032. A
  // negative y would overwrite x, so y must be 0 to 65535.
  Send(target, "XdndPosition", self, 0, (static_cast<long>(x) << 16) | y, CurrentTime,
       static_cast<long>(Intern("XdndActionCopy")));
  std::optional<bool> accepted;
  Serve([&](const XEvent& e) {
    if (e.type != ClientMessage || e.xclient.message_type != Intern("XdndStatus")) return false;
    accepted = (e.xclient.data.l[1] & 1) != 0;
    return true;
  });
  return accepted;
}

std::optional<bool> XdndSource::Drop(::Window target, const std::string& uriList, bool answer) {
  Send(target, "XdndDrop", static_cast<long>(window_), 0, CurrentTime, 0, 0);
  std::optional<bool> finished;
  Serve([&](const XEvent& e) {
    if (e.type == SelectionRequest && answer) {
      const XSelectionRequestEvent& r = e.xselectionrequest;
      XEvent answer{};
      answer.xselection.type = SelectionNotify;
      answer.xselection.requestor = r.requestor;
      answer.xselection.selection = r.selection;
      answer.xselection.target = r.target;
      answer.xselection.time = r.time;
      // None tells the requestor that the conversion was refused; it stays so for any target but
      // text/uri-list.
      answer.xselection.property = None;
      if (r.target == Intern("text/uri-list")) {
        // The data is stored before the notify is sent, because the requestor reads the property
        // when the notify arrives.
        XChangeProperty(d_, r.requestor, r.property, r.target, 8, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(uriList.data()), static_cast<int>(uriList.size()));
        answer.xselection.property = r.property;
      }
      XSendEvent(d_, r.requestor, False, NoEventMask, &answer);
      XFlush(d_);
      // Handing over the data does not end the drop; Serve goes on until XdndFinished.
      return false;
    }
    if (e.type != ClientMessage || e.xclient.message_type != Intern("XdndFinished")) return false;
    finished = (e.xclient.data.l[1] & 1) != 0;
    return true;
  });
  return finished;
}

bool XdndSource::DropFiles(::Window target, int x, int y, const std::string& uriList) {
  // A refusal and a missing status both differ from true, so neither leads to a drop.
  return EnterAndMove(target, "text/uri-list", x, y) == std::optional<bool>(true) &&
         Drop(target, uriList) == std::optional<bool>(true);
}

std::string XdndSource::FileUri(const std::string& path) {
  std::string uri = "file://";
  for (const char c : path) {
    const auto u = static_cast<unsigned char>(c);
    const bool plain = (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || (u >= '0' && u <= '9') || c == '/' ||
                       c == '-' || c == '_' || c == '.' || c == '~';
    if (plain) {
      uri += c;
    } else {
      char escaped[4];
      std::snprintf(escaped, sizeof escaped, "%%%02X", u);
      uri += escaped;
    }
  }
  return uri;
}

void XdndSource::Send(::Window target, const char* type, long l0, long l1, long l2, long l3, long l4) {
  XEvent e{};
  e.xclient.type = ClientMessage;
  e.xclient.window = target;
  e.xclient.message_type = Intern(type);
  e.xclient.format = 32;
  e.xclient.data.l[0] = l0;
  e.xclient.data.l[1] = l1;
  e.xclient.data.l[2] = l2;
  e.xclient.data.l[3] = l3;
  e.xclient.data.l[4] = l4;
  XSendEvent(d_, target, False, NoEventMask, &e);
  XFlush(d_);
}

// Returns as soon as done() takes an event, leaving later ones queued for the next call. A passed
// deadline isn't reported: callers see it by their result still being empty.
void XdndSource::Serve(const std::function<bool(const XEvent&)>& done) {
  WaitUntil(
      [&] {
        while (XPending(d_) > 0) {
          XEvent e;
          XNextEvent(d_, &e);
          if (done(e)) return true;
        }
        return false;
      },
      10);
}

}  // namespace zu::testkit
