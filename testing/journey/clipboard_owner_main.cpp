// Another X client that copies a text, the way a user's editor does: it takes the CLIPBOARD selection
// and hands the text to whoever asks, until it is stopped or another client takes the selection.
//   zu-journey-clipboard-owner TEXT      (DISPLAY names the server; prints "owner" once it owns it)
#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <cstdio>
#include <cstring>
#include <string>

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: zu-journey-clipboard-owner TEXT\n");
    return 2;
  }
  const std::string text = argv[1];
  Display* d = XOpenDisplay(nullptr);
  if (d == nullptr) {
    std::fprintf(stderr, "zu-journey-clipboard-owner: no display\n");
    return 1;
  }
  const Atom clipboard = XInternAtom(d, "CLIPBOARD", False);
  const Atom utf8 = XInternAtom(d, "UTF8_STRING", False);
  const Atom targets = XInternAtom(d, "TARGETS", False);
  const ::Window w = XCreateSimpleWindow(d, DefaultRootWindow(d), 0, 0, 1, 1, 0, 0, 0);
  // A real timestamp, from a property change on our own window: owners with CurrentTime are refused by some.
  XSelectInput(d, w, PropertyChangeMask);
  XChangeProperty(d, w, XA_WM_NAME, XA_STRING, 8, PropModeReplace,
                  reinterpret_cast<const unsigned char*>("clipboard owner"), 15);
  XEvent e;
  do XNextEvent(d, &e);
  while (e.type != PropertyNotify);
  XSetSelectionOwner(d, clipboard, w, e.xproperty.time);
  if (XGetSelectionOwner(d, clipboard) != w) {
    std::fprintf(stderr, "zu-journey-clipboard-owner: could not take CLIPBOARD\n");
    return 1;
  }
  std::printf("owner\n");
  std::fflush(stdout);
  for (;;) {
    XNextEvent(d, &e);
    if (e.type == SelectionClear) break;
    if (e.type != SelectionRequest) continue;
    const XSelectionRequestEvent& r = e.xselectionrequest;
    XSelectionEvent answer{};
    answer.type = SelectionNotify;
    answer.requestor = r.requestor;
    answer.selection = r.selection;
    answer.target = r.target;
    answer.time = r.time;
    answer.property = r.property != None ? r.property : r.target;
    if (r.target == targets) {
      const Atom offered[] = {targets, utf8, XA_STRING};
      XChangeProperty(d, r.requestor, answer.property, XA_ATOM, 32, PropModeReplace,
                      reinterpret_cast<const unsigned char*>(offered), 3);
    } else if (r.target == utf8 || r.target == XA_STRING) {
      XChangeProperty(d, r.requestor, answer.property, r.target, 8, PropModeReplace,
                      reinterpret_cast<const unsigned char*>(text.data()), static_cast<int>(text.size()));
    } else {
      answer.property = None;
    }
    XSendEvent(d, r.requestor, False, NoEventMask, reinterpret_cast<XEvent*>(&answer));
    XFlush(d);
  }
  XCloseDisplay(d);
  return 0;
}
