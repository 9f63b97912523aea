/*
 * Drives one top-level X window. Calls from the program are posted to the connection's event
 * thread, holding a shared_ptr to the window, and do nothing once destroyed_ is set; server events
 * enter through OnEvent and leave as calls to the sink under the window's key. Present copies
 * pixels into back_ under bufferMutex_, and Flush later draws the damaged part. requested_ holds
 * the last rectangle asked for or reported, geometry_ the last one the server told, and comparing
 * them keeps echoes from looking like user moves. Without a window manager, this code does the
 * focusing, dragging and minimising itself.
 */
#include "x11/top_window.h"

#include <X11/Xatom.h>
#include <X11/cursorfont.h>
#include <X11/extensions/shape.h>
#include <cairo-xlib.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <thread>

#include "text.h"

namespace zu::x11 {
namespace {

// CreateInputContext selects this mask again together with the input method's own events.
// PropertyChangeMask is what brings ReadState its changes, and StructureNotifyMask the configure,
// map and reparent notices.
constexpr long kEventMask = ExposureMask | StructureNotifyMask | KeyPressMask | KeyReleaseMask | ButtonPressMask |
                            ButtonReleaseMask | PointerMotionMask | EnterWindowMask | LeaveWindowMask |
                            FocusChangeMask | PropertyChangeMask;
// Smallest width or height, in pixels, that DragTo lets a dragged edge leave.
constexpr int kMinDragSize = 16;
// How far the pointer moves with the button down before a press on the caption is a move.
constexpr int kMoveStartSlop = 3;
// The waiting happens on the event thread, so all attempts together hold it for about a quarter of
// a second at most.
constexpr int kCaptureAttempts = 50;  // 5 ms apart
// How long a window manager may take to carry out a move before its reports count again.
constexpr int kMoveAnswerMs = 1000;
constexpr long kNetWmStateRemove = 0;
constexpr long kNetWmStateAdd = 1;
// WM_IME_COMPOSITION flags.
constexpr LPARAM kCompStr = 0x0008;
constexpr LPARAM kCursorPos = 0x0080;
constexpr LPARAM kResultStr = 0x0800;

// Copies unit by unit, which yields code points because wchar_t has 32 bits here.
std::u32string ToU32(const std::wstring& w) { return std::u32string(w.begin(), w.end()); }

// Xlib declares one callback type for all preedit callbacks; the start callback returns a length.
template <typename Fn>
XIMProc AsXimProc(Fn fn) {
  return reinterpret_cast<XIMProc>(reinterpret_cast<void (*)()>(fn));
}

// X refuses a window of zero width or height, so the constructor and SetGeometry pass their
// rectangles through here: 0 by 40 becomes 1 by 40.
Rect Clamped(Rect r) {
  r.width = std::max(1, r.width);
  r.height = std::max(1, r.height);
  return r;
}

// Direction codes of the window manager's move/resize request.
long MoveResizeDirection(LRESULT hit) {
  // The codes run clockwise from the top left corner. HTCAPTION matches no case and so becomes a
  // move.
  switch (hit) {
    case HTTOPLEFT: return 0;
    case HTTOP: return 1;
    case HTTOPRIGHT: return 2;
    case HTRIGHT: return 3;
    case HTBOTTOMRIGHT: return 4;
    case HTBOTTOM: return 5;
    case HTBOTTOMLEFT: return 6;
    case HTLEFT: return 7;
    default: return 8;  // move
  }
}

}  // namespace

// Construction takes two steps because shared_from_this, which CreateOnServer uses, needs a
// shared_ptr that already owns the object. Off the event thread the X window appears later; a
// posted call that ran before it would find xid_ zero and do nothing.
std::shared_ptr<TopWindow> TopWindow::Create(Connection& connection, Sink& sink, const WindowSpec& spec) {
  std::shared_ptr<TopWindow> window(new TopWindow(connection, sink, spec));
  if (connection.OnEventThread()) {
    window->CreateOnServer();
  } else {
    connection.Post([window] { window->CreateOnServer(); });
  }
  return window;
}

TopWindow::TopWindow(Connection& connection, Sink& sink, const WindowSpec& spec)
    : connection_(connection), sink_(sink), spec_(spec), input_(spec.key, sink), drops_(connection, sink, spec.key) {
  spec_.rect = Clamped(spec_.rect);
  input_.set_double_clicks(spec.doubleClicks);
}

// Frees just the client-side image, which needs no display. The window, its cursor, input context
// and target surface are released on the event thread by the work Destroy posts.
TopWindow::~TopWindow() {
  if (back_ != nullptr) cairo_surface_destroy(back_);
}

// Must run on the event thread. It leaves the window unmapped with its properties in place, since
// a window manager reads them when the window is first mapped; Show does the mapping.
void TopWindow::CreateOnServer() {
  Display* d = connection_.display();
  const int screen = connection_.screen();
  visual_ = DefaultVisual(d, screen);
  depth_ = DefaultDepth(d, screen);
  colormap_ = DefaultColormap(d, screen);
  // A layered window needs a visual with an alpha channel. If the connection has none, the default
  // visual stays in use and argb_ remains false.
  if (spec_.layered) {
    Colormap argbMap = 0;
    if (Visual* v = connection_.ArgbVisual(&argbMap)) {
      visual_ = v;
      depth_ = 32;
      colormap_ = argbMap;
      argb_ = true;
    }
  }
  XSetWindowAttributes attrs{};
  // No background: the server never clears the window, so resizing and
  // exposing show the previous pixels until ours arrive.
  attrs.background_pixmap = None;
  // The border pixel and colormap have to be given explicitly: with a depth other than the root's,
  // the inherited defaults would make XCreateWindow fail with BadMatch.
  attrs.border_pixel = 0;
  attrs.colormap = colormap_;
  // Keeps the old pixels at the top left on a resize; the default gravity would discard them.
  attrs.bit_gravity = NorthWestGravity;
  attrs.event_mask = kEventMask;
  attrs.override_redirect = spec_.unmanaged ? True : False;
  const Rect& r = spec_.rect;
  ::Window w = XCreateWindow(
      d, connection_.root(), r.x, r.y, static_cast<unsigned>(r.width), static_cast<unsigned>(r.height), 0, depth_,
      InputOutput, visual_, CWBackPixmap | CWBorderPixel | CWColormap | CWBitGravity | CWEventMask | CWOverrideRedirect,
      &attrs);
  // Both start at the rectangle asked for, so a first ConfigureNotify that confirms it is not
  // reported as a move.
  geometry_ = requested_ = r;

  // Announcing these protocols obliges OnEvent to serve them. A manager may take a window that
  // leaves its ping unanswered for a hung program.
  Atom protocols[] = {connection_.atom("WM_DELETE_WINDOW"), connection_.atom("_NET_WM_PING")};
  XSetWMProtocols(d, w, protocols, 2);
  if (!spec_.decorated) {
    // flags: decorations given; decorations: none.
    unsigned long hints[5] = {2, 0, 0, 0, 0};
    Atom motif = connection_.atom("_MOTIF_WM_HINTS");
    XChangeProperty(d, w, motif, motif, 32, PropModeReplace, reinterpret_cast<unsigned char*>(hints), 5);
  }
  XSizeHints* size = XAllocSizeHints();
  // The user-specified flags ask the manager to keep this position rather than choose one of its
  // own.
  size->flags = USPosition | USSize | PPosition | PSize;
  size->x = r.x;
  size->y = r.y;
  size->width = r.width;
  size->height = r.height;
  XSetWMNormalHints(d, w, size);
  XFree(size);
  XClassHint* cls = XAllocClassHint();
  std::string name = spec_.className;
  cls->res_name = name.data();
  cls->res_class = name.data();
  XSetClassHint(d, w, cls);
  XFree(cls);
  long pid = static_cast<long>(getpid());
  XChangeProperty(d, w, connection_.atom("_NET_WM_PID"), XA_CARDINAL, 32, PropModeReplace,
                  reinterpret_cast<unsigned char*>(&pid), 1);
  XWMHints* wm = XAllocWMHints();
  wm->flags = InputHint | StateHint;
  wm->input = spec_.noActivate ? False : True;
  wm->initial_state = NormalState;
  XSetWMHints(d, w, wm);
  XFree(wm);
  if (spec_.unmanaged) {
    Atom tooltip = connection_.atom("_NET_WM_WINDOW_TYPE_TOOLTIP");
    XChangeProperty(d, w, connection_.atom("_NET_WM_WINDOW_TYPE"), XA_ATOM, 32, PropModeReplace,
                    reinterpret_cast<unsigned char*>(&tooltip), 1);
  }

  // Other processes find the window of an owner they are given by its key.
  long key[2] = {static_cast<long>(spec_.key & 0xffffffffu), static_cast<long>(spec_.key >> 32)};
  // The key travels as two 32-bit halves, low half first: 0x100000002 is stored as 2, 1. FindByKey
  // joins them in the same order.
  XChangeProperty(d, w, connection_.atom("_ZU_WINDOW_KEY"), XA_CARDINAL, 32, PropModeReplace,
                  reinterpret_cast<unsigned char*>(key), 2);
  if (spec_.acceptsDrops) drops_.SetAware(w, true);
  connection_.AddTarget(w, shared_from_this());
  // Has to be set before the next two calls: CreateInputContext reads it directly, and the work
  // SetTitle posts gives up when it is zero.
  xid_ = w;
  SetTitle(spec_.title);
  CreateInputContext();
}

// Takes the first style in wanted that the input method supports, from composition text drawn
// through our callbacks down to no feedback at all. Any early return leaves ic_ null, and
// HandleKey then falls back to plain XLookupString.
void TopWindow::CreateInputContext() {
  XIM im = connection_.inputMethod();
  if (im == nullptr) return;
  XIMStyles* styles = nullptr;
  if (XGetIMValues(im, XNQueryInputStyle, &styles, nullptr) != nullptr || styles == nullptr) return;
  XIMStyle chosen = 0;
  const XIMStyle wanted[] = {XIMPreeditCallbacks | XIMStatusNothing, XIMPreeditNothing | XIMStatusNothing,
                             XIMPreeditNone | XIMStatusNone};
  for (XIMStyle want : wanted) {
    for (unsigned short i = 0; i < styles->count_styles && chosen == 0; ++i) {
      if (styles->supported_styles[i] == want) chosen = want;
    }
    if (chosen != 0) break;
  }
  XFree(styles);
  if (chosen == 0) return;
  const ::Window w = xid_;
  if (chosen & XIMPreeditCallbacks) {
    // The callbacks get a bare pointer that keeps nothing alive, so the input context must not
    // outlive this object. Destroy ends the context while its lambda still holds the window.
    auto self = reinterpret_cast<XPointer>(this);
    callbacks_[0] = {self, AsXimProc(&TopWindow::PreeditStart)};
    callbacks_[1] = {self, AsXimProc(&TopWindow::PreeditDone)};
    callbacks_[2] = {self, AsXimProc(&TopWindow::PreeditDraw)};
    callbacks_[3] = {self, AsXimProc(&TopWindow::PreeditCaret)};
    XVaNestedList preedit =
        XVaCreateNestedList(0, XNPreeditStartCallback, &callbacks_[0], XNPreeditDoneCallback, &callbacks_[1],
                            XNPreeditDrawCallback, &callbacks_[2], XNPreeditCaretCallback, &callbacks_[3], nullptr);
    ic_ =
        XCreateIC(im, XNInputStyle, chosen, XNClientWindow, w, XNFocusWindow, w, XNPreeditAttributes, preedit, nullptr);
    XFree(preedit);
  } else {
    ic_ = XCreateIC(im, XNInputStyle, chosen, XNClientWindow, w, XNFocusWindow, w, nullptr);
  }
  if (ic_ == nullptr) return;
  long filter = 0;
  if (XGetICValues(ic_, XNFilterEvents, &filter, nullptr) == nullptr) {
    // An input method may need events the window did not select. XSelectInput replaces the whole
    // mask, so kEventMask has to be repeated here.
    XSelectInput(connection_.display(), w, kEventMask | filter);
  }
}

int TopWindow::PreeditStart(XIC, XPointer client, XPointer) {
  auto* self = reinterpret_cast<TopWindow*>(client);
  {
    // Later draw callbacks edit composition_ in place, so each composition must begin with an
    // empty text.
    std::lock_guard lock(self->compositionMutex_);
    self->composition_.clear();
  }
  self->sink_.Post(self->spec_.key, WM_IME_STARTCOMPOSITION, 0, 0);
  return -1;  // no length limit
}

void TopWindow::PreeditDone(XIC, XPointer client, XPointer) {
  auto* self = reinterpret_cast<TopWindow*>(client);
  {
    // Cleared before the message goes out, so that a handler calling Composition at the end finds
    // nothing left over.
    std::lock_guard lock(self->compositionMutex_);
    self->composition_.clear();
  }
  self->sink_.Post(self->spec_.key, WM_IME_ENDCOMPOSITION, 0, 0);
}

// Applies one edit to the composition: chg_length characters from chg_first give way to the new
// text, and a missing text makes it a pure deletion. With "nihao", first 2, length 3 and text
// "men", the result is "nimen". The sink gets the whole text and caret before the message that
// announces them.
void TopWindow::PreeditDraw(XIC, XPointer client, XPointer data) {
  auto* self = reinterpret_cast<TopWindow*>(client);
  auto* draw = reinterpret_cast<XIMPreeditDrawCallbackStruct*>(data);
  std::u32string inserted;
  if (draw->text != nullptr && draw->text->length > 0) {
    if (draw->text->encoding_is_wchar) {
      if (draw->text->string.wide_char != nullptr) {
        inserted = ToU32(std::wstring(draw->text->string.wide_char, draw->text->length));
      }
    } else if (draw->text->string.multi_byte != nullptr) {
      const char* mb = draw->text->string.multi_byte;
      // This call just measures. A sequence the locale cannot decode gives -1 and leaves inserted
      // empty, while the deletion part of the edit still takes place.
      std::size_t n = std::mbstowcs(nullptr, mb, 0);
      if (n != static_cast<std::size_t>(-1)) {
        std::wstring wide(n, L'\0');
        std::mbstowcs(wide.data(), mb, n);
        inserted = ToU32(wide);
      }
    }
  }
  char32_t last = 0;
  std::u32string now;
  {
    std::lock_guard lock(self->compositionMutex_);
    auto& text = self->composition_;
    // The start is limited to the text first and the count to what remains after it, so the
    // subtraction below cannot wrap around and replace stays in bounds.
    const auto first = std::min<std::size_t>(static_cast<std::size_t>(std::max(0, draw->chg_first)), text.size());
    const auto count =
        std::min<std::size_t>(static_cast<std::size_t>(std::max(0, draw->chg_length)), text.size() - first);
    text.replace(first, count, inserted);
    if (!text.empty()) last = text.back();
    now = text;
  }
  // Uses the copy after the lock is released: the sink's code may call Composition, which takes
  // the same mutex. The caret is kept between 0 and the text's length.
  self->sink_.Composing(self->spec_.key, now, std::clamp(draw->caret, 0, static_cast<int>(now.size())));
  self->sink_.Post(self->spec_.key, WM_IME_COMPOSITION, static_cast<WPARAM>(last), kCompStr | kCursorPos);
}

// Caret movement without a text change is not passed on; PreeditDraw sends the caret along with
// the text.
void TopWindow::PreeditCaret(XIC, XPointer, XPointer) {}

std::u32string TopWindow::Composition() const {
  std::lock_guard lock(compositionMutex_);
  return composition_;
}

// Writes the title twice: as UTF-8 in the _NET_WM properties, and in the older ICCCM text form for
// managers that read nothing else.
void TopWindow::SetTitle(const std::wstring& title) {
  auto self = shared_from_this();
  connection_.Post([self, title] {
    const ::Window w = self->xid_;
    if (w == 0 || self->destroyed_) return;
    Display* d = self->connection_.display();
    std::string utf8 = ToUtf8(title);
    Atom utf8Type = self->connection_.atom("UTF8_STRING");
    for (const char* prop : {"_NET_WM_NAME", "_NET_WM_ICON_NAME"}) {
      XChangeProperty(d, w, self->connection_.atom(prop), utf8Type, 8, PropModeReplace,
                      reinterpret_cast<const unsigned char*>(utf8.data()), static_cast<int>(utf8.size()));
    }
    char* list[] = {utf8.data()};
    XTextProperty legacy{};
    // A positive result counts characters that could not be converted and still yields a usable
    // property; negative values are the failures.
    if (Xutf8TextListToTextProperty(d, list, 1, XStdICCTextStyle, &legacy) >= Success) {
      XSetWMName(d, w, &legacy);
      XSetWMIconName(d, w, &legacy);
      XFree(legacy.value);
    }
  });
}

// Window manager requests are sent to the root with the substructure masks, because those are the
// events a manager selects there. The message's window field tells it which window is meant.
void TopWindow::SendRootMessage(Atom type, long a0, long a1, long a2, long a3, long a4) {
  XEvent ev{};
  ev.xclient.type = ClientMessage;
  ev.xclient.window = xid_;
  ev.xclient.message_type = type;
  ev.xclient.format = 32;
  ev.xclient.data.l[0] = a0;
  ev.xclient.data.l[1] = a1;
  ev.xclient.data.l[2] = a2;
  ev.xclient.data.l[3] = a3;
  ev.xclient.data.l[4] = a4;
  XSendEvent(connection_.display(), connection_.root(), False, SubstructureRedirectMask | SubstructureNotifyMask, &ev);
}

// Before the first map the state list is written directly; afterwards the
// window manager is asked to change it.
void TopWindow::ApplyNetState(const char* state, bool on) {
  Display* d = connection_.display();
  const Atom netState = connection_.atom("_NET_WM_STATE");
  // "MAXIMIZED" is a shorthand of this method, not an atom name: it covers the vertical and
  // horizontal states. A single message can carry both, whereas the direct write handles one atom
  // per call and so recurses twice.
  if (std::strcmp(state, "MAXIMIZED") == 0) {
    const Atom v = connection_.atom("_NET_WM_STATE_MAXIMIZED_VERT");
    const Atom h = connection_.atom("_NET_WM_STATE_MAXIMIZED_HORZ");
    if (wantMapped_) {
      SendRootMessage(netState, on ? kNetWmStateAdd : kNetWmStateRemove, static_cast<long>(v), static_cast<long>(h), 1,
                      0);
      return;
    }
    ApplyNetState("_NET_WM_STATE_MAXIMIZED_VERT", on);
    ApplyNetState("_NET_WM_STATE_MAXIMIZED_HORZ", on);
    return;
  }
  const Atom which = connection_.atom(state);
  if (wantMapped_) {
    SendRootMessage(netState, on ? kNetWmStateAdd : kNetWmStateRemove, static_cast<long>(which), 0, 1, 0);
    return;
  }
  // Copies the present list without the atom, then appends it when it is wanted. Turning a state
  // on twice therefore stores it once, and the other states survive.
  std::vector<Atom> atoms;
  Atom type;
  int format;
  unsigned long count, after;
  unsigned char* data = nullptr;
  if (XGetWindowProperty(d, xid_, netState, 0, 64, False, XA_ATOM, &type, &format, &count, &after, &data) == Success &&
      data != nullptr) {
    auto* list = reinterpret_cast<Atom*>(data);
    for (unsigned long i = 0; i < count; ++i) {
      if (list[i] != which) atoms.push_back(list[i]);
    }
  }
  if (data != nullptr) XFree(data);
  if (on) atoms.push_back(which);
  XChangeProperty(d, xid_, netState, XA_ATOM, 32, PropModeReplace, reinterpret_cast<unsigned char*>(atoms.data()),
                  static_cast<int>(atoms.size()));
}

// A manager is asked to activate the window, with the last event time so it can weigh the request
// against newer input. Without a manager the window takes the focus itself, but X refuses that for
// a window that is not viewable, so before MapNotify the wish waits in pendingFocus_.
void TopWindow::TakeFocus() {
  if (spec_.noActivate) return;
  Display* d = connection_.display();
  if (connection_.HasWindowManager()) {
    SendRootMessage(connection_.atom("_NET_ACTIVE_WINDOW"), 1, static_cast<long>(connection_.lastTime()), 0, 0, 0);
    return;
  }
  if (!mapped_) {
    pendingFocus_ = true;
    return;
  }
  XRaiseWindow(d, xid_);
  // The window may stop being viewable before the server handles this, which would raise BadMatch;
  // hence the call runs inside Trapped.
  connection_.Trapped([&] { XSetInputFocus(d, xid_, RevertToParent, CurrentTime); });
}

// There are two paths, chosen by wantMapped_. On a first show, or the first after Hide, hints and
// states are written as properties and the window is then mapped. On later calls it is already
// under the manager's care, so it is iconified, restored or maximised by request.
void TopWindow::Show(ShowState state, bool activate) {
  auto self = shared_from_this();
  connection_.Post([self, state, activate] {
    if (self->xid_ == 0 || self->destroyed_) return;
    Display* d = self->connection_.display();
    const ::Window w = self->xid_;
    const bool wm = self->connection_.HasWindowManager();
    if (!self->wantMapped_) {
      XWMHints* hints = XAllocWMHints();
      hints->flags = InputHint | StateHint;
      hints->input = self->spec_.noActivate ? False : True;
      hints->initial_state = state == ShowState::Minimized ? IconicState : NormalState;
      XSetWMHints(d, w, hints);
      XFree(hints);
      // These calls must come before wantMapped_ is set, because that flag switches ApplyNetState
      // from writing the property to sending messages.
      self->ApplyNetState("_NET_WM_STATE_ABOVE", self->spec_.topmost);
      self->ApplyNetState("_NET_WM_STATE_SKIP_TASKBAR", self->spec_.toolWindow);
      self->ApplyNetState("MAXIMIZED", state == ShowState::Maximized);
      // A user time of zero asks the manager not to give the window the focus when it is mapped.
      if (!activate || self->spec_.noActivate) {
        long zero = 0;
        XChangeProperty(d, w, self->connection_.atom("_NET_WM_USER_TIME"), XA_CARDINAL, 32, PropModeReplace,
                        reinterpret_cast<unsigned char*>(&zero), 1);
      }
      // Stored ahead of the server's answer, so that ReadState, on finding the same state, sends
      // no StateChanged for the program's own wish.
      self->state_ = state;
      if (state == ShowState::Minimized && !wm) {
        // Nobody would show an icon for it: it stays unmapped until restored.
        self->iconicWithoutWm_ = true;
        // The window counts as shown although it is unmapped. The next Show thus takes the
        // restoring path below instead of starting over.
        self->wantMapped_ = true;
        return;
      }
      XMapRaised(d, w);
      self->wantMapped_ = true;
      self->pendingFocus_ = activate;
      return;
    }
    if (state == ShowState::Minimized) {
      if (wm) {
        XIconifyWindow(d, w, self->connection_.screen());
      } else {
        XUnmapWindow(d, w);
        self->iconicWithoutWm_ = true;
      }
      self->state_ = state;
      return;
    }
    // Mapping an iconified window is also how a client asks a manager to restore it, so both cases
    // share this call.
    if (self->iconicWithoutWm_ || self->state_ == ShowState::Minimized) {
      XMapRaised(d, w);
      self->iconicWithoutWm_ = false;
    }
    self->ApplyNetState("MAXIMIZED", state == ShowState::Maximized);
    self->state_ = state;
    if (activate) self->TakeFocus();
  });
}

void TopWindow::Hide() {
  auto self = shared_from_this();
  connection_.Post([self] {
    if (self->xid_ == 0 || self->destroyed_) return;
    // Withdrawing also sends the manager a synthetic UnmapNotify, so it lets go of a window that
    // was iconified and thus already unmapped. A plain unmap would give it no event in that case.
    XWithdrawWindow(self->connection_.display(), self->xid_, self->connection_.screen());
    // Makes the next Show write its hints and states as properties again, as for a new window.
    self->wantMapped_ = false;
    self->iconicWithoutWm_ = false;
    self->pendingFocus_ = false;
  });
}

void TopWindow::SetGeometry(const Rect& screenRect) {
  auto self = shared_from_this();
  const Rect r = Clamped(screenRect);
  connection_.Post([self, r] {
    if (self->xid_ == 0 || self->destroyed_) return;
    // The layer echoes moves the user made; they need no request.
    if (self->drag_.active || (r == self->requested_ && r == self->geometry_)) return;
    Display* d = self->connection_.display();
    // Set before the request, so that the ConfigureNotify confirming it matches and ReportGeometry
    // stays silent.
    self->requested_ = r;
    XSizeHints* size = XAllocSizeHints();
    size->flags = USPosition | USSize | PPosition | PSize;
    size->x = r.x;
    size->y = r.y;
    size->width = r.width;
    size->height = r.height;
    XSetWMNormalHints(d, self->xid_, size);
    XFree(size);
    XMoveResizeWindow(d, self->xid_, r.x, r.y, static_cast<unsigned>(r.width), static_cast<unsigned>(r.height));
    // Until the deadline, notices with another rectangle are taken for steps on the way and held
    // back. If (0, 0) was asked for and the manager settles on (0, 24) within that time, the sink
    // hears of (0, 24) when the timer runs.
    self->pendingMove_ = {true, r, std::chrono::steady_clock::now() + std::chrono::milliseconds(kMoveAnswerMs)};
    self->connection_.PostAfter(kMoveAnswerMs, [self] { self->SettlePendingMove(); });
  });
}

void TopWindow::Raise() {
  auto self = shared_from_this();
  connection_.Post([self] {
    if (self->xid_ != 0 && !self->destroyed_) XRaiseWindow(self->connection_.display(), self->xid_);
  });
}

void TopWindow::Lower() {
  auto self = shared_from_this();
  connection_.Post([self] {
    if (self->xid_ != 0 && !self->destroyed_) XLowerWindow(self->connection_.display(), self->xid_);
  });
}

void TopWindow::SetTopmost(bool topmost) {
  auto self = shared_from_this();
  connection_.Post([self, topmost] {
    if (self->xid_ == 0 || self->destroyed_) return;
    self->spec_.topmost = topmost;
    self->ApplyNetState("_NET_WM_STATE_ABOVE", topmost);
    if (topmost) XRaiseWindow(self->connection_.display(), self->xid_);
  });
}

void TopWindow::SetIcon(std::vector<std::uint32_t> argb, int width, int height) {
  // The cast makes the product a size_t, so large dimensions do not overflow int. Surplus pixels
  // are accepted and left out of the loop below.
  if (width <= 0 || height <= 0 || argb.size() < static_cast<std::size_t>(width) * height) return;
  auto self = shared_from_this();
  connection_.Post([self, argb = std::move(argb), width, height] {
    if (self->xid_ == 0 || self->destroyed_) return;
    // Format-32 properties travel as longs on the client side.
    std::vector<unsigned long> data;
    // The property holds width, height and then the pixels row by row: a 16 by 16 icon takes 258
    // items.
    data.reserve(argb.size() + 2);
    data.push_back(static_cast<unsigned long>(width));
    data.push_back(static_cast<unsigned long>(height));
    for (std::size_t i = 0; i < static_cast<std::size_t>(width) * height; ++i) data.push_back(argb[i]);
    XChangeProperty(self->connection_.display(), self->xid_, self->connection_.atom("_NET_WM_ICON"), XA_CARDINAL, 32,
                    PropModeReplace, reinterpret_cast<unsigned char*>(data.data()), static_cast<int>(data.size()));
  });
}

void TopWindow::SetOwner(const std::shared_ptr<TopWindow>& owner) {
  auto self = shared_from_this();
  connection_.Post([self, owner] {
    if (self->xid_ == 0 || self->destroyed_) return;
    self->owner_ = owner;
    Display* d = self->connection_.display();
    // An owner without an X window yet is treated like no owner, and any earlier hint is removed.
    if (owner != nullptr && owner->xid_ != 0) {
      XSetTransientForHint(d, self->xid_, owner->xid_);
    } else {
      XDeleteProperty(d, self->xid_, XA_WM_TRANSIENT_FOR);
    }
  });
}

::Window TopWindow::FindByKey(Connection& connection, WindowKey key) {
  Display* d = connection.display();
  const Atom property = connection.atom("_ZU_WINDOW_KEY");
  auto matches = [&](::Window w) {
    Atom type;
    int format;
    unsigned long count, after;
    unsigned char* data = nullptr;
    bool found = false;
    // Asks for two items and insists on receiving both, so a window without the property, or with
    // half a key, does not match.
    if (XGetWindowProperty(d, w, property, 0, 2, False, XA_CARDINAL, &type, &format, &count, &after, &data) ==
            Success &&
        data != nullptr && count == 2) {
      auto* v = reinterpret_cast<unsigned long*>(data);
      // Xlib may sign-extend 32-bit items into 64-bit longs. Without the masks, a low half of
      // 0xffffffff would spill into the high half and the comparison would fail.
      found = ((static_cast<WindowKey>(v[1] & 0xffffffffu) << 32) | (v[0] & 0xffffffffu)) == key;
    }
    if (data != nullptr) XFree(data);
    return found;
  };
  // Top-level windows sit on the root or one level down inside a window manager's frame.
  std::function<::Window(::Window, int)> search = [&](::Window parent, int depth) -> ::Window {
    ::Window root, up, *children = nullptr;
    unsigned count = 0;
    if (!XQueryTree(d, parent, &root, &up, &children, &count)) return 0;
    ::Window found = 0;
    for (unsigned i = 0; i < count && found == 0; ++i) {
      if (matches(children[i])) found = children[i];
    }
    // The children of a parent are tested before any of them is searched, so a window directly on
    // the root wins over one inside a frame. Starting with depth 1 ends the search at the root's
    // grandchildren.
    for (unsigned i = 0; i < count && found == 0 && depth > 0; ++i) found = search(children[i], depth - 1);
    if (children != nullptr) XFree(children);
    return found;
  };
  return search(connection.root(), 1);
}

void TopWindow::SetForeignOwner(WindowKey ownerKey) {
  auto self = shared_from_this();
  connection_.Post([self, ownerKey] {
    if (self->xid_ == 0 || self->destroyed_) return;
    // When no window carries the key, an existing transient hint stays as it is, unlike in
    // SetOwner with a null owner.
    if (const ::Window owner = FindByKey(self->connection_, ownerKey)) {
      XSetTransientForHint(self->connection_.display(), self->xid_, owner);
    }
  });
}

void TopWindow::SetOpacity(std::uint8_t alpha) {
  auto self = shared_from_this();
  connection_.Post([self, alpha] {
    if (self->xid_ == 0 || self->destroyed_) return;
    Display* d = self->connection_.display();
    const Atom prop = self->connection_.atom("_NET_WM_WINDOW_OPACITY");
    // Full opacity is expressed by the absence of the property.
    if (alpha == 255) {
      XDeleteProperty(d, self->xid_, prop);
      return;
    }
    // Repeats the byte four times to stretch 0..255 over the full 32-bit range: 128 becomes
    // 0x80808080, about half.
    unsigned long value = static_cast<unsigned long>(alpha) * 0x01010101ul;
    XChangeProperty(d, self->xid_, prop, XA_CARDINAL, 32, PropModeReplace, reinterpret_cast<unsigned char*>(&value), 1);
  });
}

void TopWindow::SetCursor(Cursor cursor) {
  auto self = shared_from_this();
  connection_.Post([self, cursor] {
    // Controls set the cursor on every move: only a change costs a request.
    if (self->xid_ == 0 || self->destroyed_ || (self->cursor_ != 0 && self->cursorShape_ == cursor)) return;
    // While cursor_ is zero the check above lets the call through, so the first shape is sent even
    // if it equals the initial cursorShape_.
    self->cursorShape_ = cursor;
    unsigned shape = XC_left_ptr;
    switch (cursor) {
      case Cursor::Arrow: shape = XC_left_ptr; break;
      case Cursor::IBeam: shape = XC_xterm; break;
      case Cursor::Hand: shape = XC_hand2; break;
      case Cursor::Wait: shape = XC_watch; break;
      case Cursor::SizeAll: shape = XC_fleur; break;
      case Cursor::SizeWE: shape = XC_sb_h_double_arrow; break;
      case Cursor::SizeNS: shape = XC_sb_v_double_arrow; break;
      case Cursor::SizeNWSE: shape = XC_bottom_right_corner; break;
      case Cursor::SizeNESW: shape = XC_bottom_left_corner; break;
      case Cursor::Cross: shape = XC_crosshair; break;
      case Cursor::No: shape = XC_X_cursor; break;
    }
    Display* d = self->connection_.display();
    ::Cursor next = XCreateFontCursor(d, shape);
    XDefineCursor(d, self->xid_, next);
    // The old cursor is freed after the new one is defined, so the window keeps a valid cursor
    // throughout.
    if (self->cursor_ != 0) XFreeCursor(d, self->cursor_);
    self->cursor_ = next;
  });
}

// Tells the input method where the text is being entered, in window coordinates, so it can place
// its own windows nearby. Without an input context there is nobody to tell.
void TopWindow::SetCompositionSpot(int x, int y) {
  auto self = shared_from_this();
  connection_.Post([self, x, y] {
    if (self->ic_ == nullptr || self->destroyed_) return;
    XPoint spot{static_cast<short>(x), static_cast<short>(y)};
    XVaNestedList attrs = XVaCreateNestedList(0, XNSpotLocation, &spot, nullptr);
    XSetICValues(self->ic_, XNPreeditAttributes, attrs, nullptr);
    XFree(attrs);
  });
}

void TopWindow::Focus() {
  auto self = shared_from_this();
  connection_.Post([self] {
    if (self->xid_ != 0 && !self->destroyed_) self->TakeFocus();
  });
}

void TopWindow::Capture(bool on) {
  auto self = shared_from_this();
  connection_.Post([self, on] {
    if (self->xid_ == 0 || self->destroyed_) return;
    Display* d = self->connection_.display();
    if (on) {
      // Another client (a window manager, a menu) may hold the pointer for a moment: try again briefly.
      int status = AlreadyGrabbed;
      for (int attempt = 0; attempt < kCaptureAttempts; ++attempt) {
        status =
            XGrabPointer(d, self->xid_, False,
                         ButtonPressMask | ButtonReleaseMask | PointerMotionMask | EnterWindowMask | LeaveWindowMask,
                         GrabModeAsync, GrabModeAsync, None, None, CurrentTime);
        // Another client's grab can end while we wait; other results, such as a window that is not
        // viewable, would not change by repeating at once.
        if (status != AlreadyGrabbed && status != GrabFrozen) break;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
      }
      // After a failed grab this stays false. A later Capture(false) then releases nothing, and
      // HandleButton goes on hit-testing presses for the caption and borders.
      self->captured_ = status == GrabSuccess;
    } else if (self->captured_) {
      XUngrabPointer(d, CurrentTime);
      self->captured_ = false;
    }
  });
}

// Copies the changed part of the caller's image into back_, so the image is no longer needed once
// this returns. Drawing is left to Flush on the event thread. Presents that arrive before it runs
// merge their damage in dirty_ and share one flush. Images other than ARGB32 or RGB24 are ignored.
void TopWindow::Present(cairo_surface_t* image, const Rect* dirty) {
  if (image == nullptr || cairo_surface_get_type(image) != CAIRO_SURFACE_TYPE_IMAGE) return;
  const cairo_format_t format = cairo_image_surface_get_format(image);
  if (format != CAIRO_FORMAT_ARGB32 && format != CAIRO_FORMAT_RGB24) return;
  cairo_surface_flush(image);
  const int width = cairo_image_surface_get_width(image);
  const int height = cairo_image_surface_get_height(image);
  const int stride = cairo_image_surface_get_stride(image);
  const unsigned char* src = cairo_image_surface_get_data(image);
  if (src == nullptr || width <= 0 || height <= 0) return;
  const Rect full{0, 0, width, height};
  Rect r = dirty != nullptr ? dirty->Intersect(full) : full;
  bool schedule = false;
  {
    std::lock_guard lock(bufferMutex_);
    if (back_ == nullptr || cairo_image_surface_get_width(back_) != width ||
        cairo_image_surface_get_height(back_) != height) {
      if (back_ != nullptr) cairo_surface_destroy(back_);
      back_ = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
      // A fresh buffer holds none of the earlier pixels, so the whole image is copied whatever the
      // caller marked as dirty. The old damage belonged to the old buffer.
      r = full;
      dirty_ = {};
    }
    // Tested after the size check, because a new buffer turns even an empty dirty rectangle into a
    // full copy.
    if (r.Empty()) return;
    cairo_surface_flush(back_);
    unsigned char* dst = cairo_image_surface_get_data(back_);
    const int dstStride = cairo_image_surface_get_stride(back_);
    for (int y = r.y; y < r.Bottom(); ++y) {
      auto* out = reinterpret_cast<std::uint32_t*>(dst + static_cast<std::ptrdiff_t>(y) * dstStride) + r.x;
      const auto* in = reinterpret_cast<const std::uint32_t*>(src + static_cast<std::ptrdiff_t>(y) * stride) + r.x;
      std::memcpy(out, in, static_cast<std::size_t>(r.width) * 4);
      // The spare byte of an opaque surface is undefined: make it opaque alpha.
      if (format == CAIRO_FORMAT_RGB24) {
        for (int x = 0; x < r.width; ++x) out[x] |= 0xff000000u;
      }
    }
    cairo_surface_mark_dirty_rectangle(back_, r.x, r.y, r.width, r.height);
    // Must match the zone in MeasureCorners. In a 400 by 300 image, a change covering x 100 to 200
    // touches neither side zone, so the corners need no new measuring.
    constexpr int kZone = 32;
    const bool touchesCorner = r.y < kZone || r.Bottom() > height - kZone;
    if (touchesCorner && (r.x < kZone || r.Right() > width - kZone)) MeasureCorners();
    dirty_ = dirty_.Union(r);
    if (!flushScheduled_) {
      flushScheduled_ = true;
      schedule = true;
    }
  }
  // Posted after the buffer lock is released, so no other lock is taken while holding it.
  // flushScheduled_ was set under the lock, which keeps a second thread from posting too.
  if (schedule) ScheduleFlush();
}

// Counts the fully transparent pixels at both ends of the rows near the top
// and bottom edges. Called with the buffer locked.
void TopWindow::MeasureCorners() {
  constexpr int kZone = 32;
  const int width = cairo_image_surface_get_width(back_);
  const int height = cairo_image_surface_get_height(back_);
  const int stride = cairo_image_surface_get_stride(back_);
  const unsigned char* data = cairo_image_surface_get_data(back_);
  // Halving keeps the top and bottom zones from overlapping: a height of 20 gives two zones of 10
  // rows. The reach does the same for left and right, so the two cuts of a row cannot cross.
  const int zone = std::min(kZone, height / 2);
  const int reach = std::min(kZone, width / 2);
  auto measure = [&](int y) {
    const auto* row = reinterpret_cast<const std::uint32_t*>(data + static_cast<std::ptrdiff_t>(y) * stride);
    int left = 0, right = 0;
    while (left < reach && (row[left] >> 24) == 0) ++left;
    while (right < reach && (row[width - 1 - right] >> 24) == 0) ++right;
    return std::pair<int, int>{left, right};
  };
  std::vector<std::pair<int, int>> cuts;
  bool any = false;
  for (int y = 0; y < zone; ++y) cuts.push_back(measure(y));
  for (int y = height - zone; y < height; ++y) cuts.push_back(measure(y));
  for (const auto& c : cuts) any |= c.first > 0 || c.second > 0;
  // An empty list stands for a window without transparent corners, and ApplyShape then removes the
  // shape altogether.
  if (!any) cuts.clear();
  // Comparing with the previous cuts spares a shape request for repaints that leave the outline as
  // it was.
  if (cuts != cuts_) {
    cuts_ = std::move(cuts);
    shapeChanged_ = true;
  }
}

// The window's shape leaves out the transparent corner pixels, so round
// corners stay round even where nothing composites the alpha.
void TopWindow::ApplyShape() {
  // Runs from Flush with the buffer locked and back_ present; both cuts_ and the size read here
  // depend on that.
  shapeChanged_ = false;
  Display* d = connection_.display();
  const int width = cairo_image_surface_get_width(back_);
  const int height = cairo_image_surface_get_height(back_);
  if (cuts_.empty()) {
    // Combining with no mask removes the bounding shape and gives back the full rectangle.
    XShapeCombineMask(d, xid_, ShapeBounding, 0, 0, None, ShapeSet);
    return;
  }
  // MeasureCorners stores the top rows first and then as many bottom rows, so half the list is the
  // height of one zone.
  const int zone = static_cast<int>(cuts_.size() / 2);
  std::vector<XRectangle> rects;
  auto row = [&](int y, const std::pair<int, int>& cut) {
    // A 200 pixel wide row with 5 clear pixels on the left and 3 on the right becomes a strip at x
    // 5, 192 wide. A row cut away entirely adds no rectangle.
    const int w = width - cut.first - cut.second;
    if (w > 0) {
      rects.push_back(
          XRectangle{static_cast<short>(cut.first), static_cast<short>(y), static_cast<unsigned short>(w), 1});
    }
  };
  for (int y = 0; y < zone; ++y) row(y, cuts_[static_cast<std::size_t>(y)]);
  // The rows between the zones were not measured and go in as one full-width rectangle. It is left
  // out when the zones meet.
  if (height - 2 * zone > 0) {
    rects.push_back(XRectangle{0, static_cast<short>(zone), static_cast<unsigned short>(width),
                               static_cast<unsigned short>(height - 2 * zone)});
  }
  for (int i = 0; i < zone; ++i) row(height - zone + i, cuts_[static_cast<std::size_t>(zone + i)]);
  // YXBanded promises rectangles sorted from top to bottom; the order of the three steps above
  // keeps that promise.
  XShapeCombineRectangles(d, xid_, ShapeBounding, 0, 0, rects.data(), static_cast<int>(rects.size()), ShapeSet,
                          YXBanded);
}

void TopWindow::ScheduleFlush() {
  auto self = shared_from_this();
  connection_.Post([self] { self->Flush(); });
}

void TopWindow::Flush() {
  std::lock_guard lock(bufferMutex_);
  // Cleared before the early returns, or a flush that draws nothing would stop later Present calls
  // from scheduling another.
  flushScheduled_ = false;
  if (destroyed_ || xid_ == 0 || back_ == nullptr) return;
  // Done even while the window is unmapped, so it already has its outline when it appears.
  if (shapeChanged_) ApplyShape();
  // An unmapped window keeps its damage: mapping exposes it all anyway.
  if (!mapped_) return;
  const Rect bufferRect{0, 0, cairo_image_surface_get_width(back_), cairo_image_surface_get_height(back_)};
  // Window area the buffer does not cover yet keeps its old pixels.
  const Rect area = dirty_.Intersect(bufferRect).Intersect(Rect{0, 0, geometry_.width, geometry_.height});
  // Damage outside the window can be dropped as well: when the window grows, the server sends
  // Expose for the new part.
  dirty_ = {};
  if (area.Empty()) return;
  Display* d = connection_.display();
  if (target_ == nullptr) {
    target_ = cairo_xlib_surface_create(d, xid_, visual_, geometry_.width, geometry_.height);
  } else {
    // Cairo does not notice that an X window was resized, and it clips drawing to the size it was
    // last told.
    cairo_xlib_surface_set_size(target_, geometry_.width, geometry_.height);
  }
  cairo_t* cr = cairo_create(target_);
  // SOURCE replaces the pixels including their alpha. The default operator would blend translucent
  // pixels over the previous frame.
  cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
  cairo_set_source_surface(cr, back_, 0, 0);
  cairo_rectangle(cr, area.x, area.y, area.width, area.height);
  cairo_fill(cr);
  cairo_destroy(cr);
  cairo_surface_flush(target_);
}

void TopWindow::Destroy() {
  auto self = shared_from_this();
  connection_.Post([self] {
    if (self->destroyed_) return;
    // Set first, so that work queued behind this returns early and a second Destroy does nothing.
    // It is also set when no X window exists yet.
    self->destroyed_ = true;
    const ::Window w = self->xid_;
    if (w == 0) return;
    Display* d = self->connection_.display();
    if (self->captured_) XUngrabPointer(d, CurrentTime);
    // The input context and the drawing surface refer to the X window, so they go before
    // XDestroyWindow.
    if (self->ic_ != nullptr) XDestroyIC(self->ic_);
    self->ic_ = nullptr;
    {
      std::lock_guard lock(self->bufferMutex_);
      if (self->target_ != nullptr) cairo_surface_destroy(self->target_);
      self->target_ = nullptr;
    }
    if (self->cursor_ != 0) XFreeCursor(d, self->cursor_);
    self->cursor_ = 0;
    XDestroyWindow(d, w);
    // The lambda's own shared_ptr keeps the object alive here, even if the connection held the
    // last other reference.
    self->connection_.RemoveTarget(w);
  });
}

// Merges what two properties tell: the _NET_WM_STATE list and the older WM_STATE. Either one can
// report a minimised window, and that outranks maximised. A window maximised in one direction
// alone counts as normal.
void TopWindow::ReadState() {
  Display* d = connection_.display();
  Atom type;
  int format;
  unsigned long count, after;
  unsigned char* data = nullptr;
  bool hidden = false, maxV = false, maxH = false;
  if (XGetWindowProperty(d, xid_, connection_.atom("_NET_WM_STATE"), 0, 64, False, XA_ATOM, &type, &format, &count,
                         &after, &data) == Success &&
      data != nullptr) {
    auto* list = reinterpret_cast<Atom*>(data);
    for (unsigned long i = 0; i < count; ++i) {
      hidden |= list[i] == connection_.atom("_NET_WM_STATE_HIDDEN");
      maxV |= list[i] == connection_.atom("_NET_WM_STATE_MAXIMIZED_VERT");
      maxH |= list[i] == connection_.atom("_NET_WM_STATE_MAXIMIZED_HORZ");
    }
  }
  if (data != nullptr) XFree(data);
  // If the second query fails without setting the pointer, the buffer already freed must not be
  // freed again.
  data = nullptr;
  const Atom wmState = connection_.atom("WM_STATE");
  if (XGetWindowProperty(d, xid_, wmState, 0, 2, False, wmState, &type, &format, &count, &after, &data) == Success &&
      data != nullptr && count >= 1) {
    hidden |= reinterpret_cast<long*>(data)[0] == IconicState;
  }
  if (data != nullptr) XFree(data);
  const ShowState now = hidden ? ShowState::Minimized : (maxV && maxH) ? ShowState::Maximized : ShowState::Normal;
  // Nothing is reported before the first Show or after Hide, nor when Show has already stored the
  // same state.
  if (now != state_ && wantMapped_) {
    state_ = now;
    sink_.StateChanged(spec_.key, now);
  }
}

void TopWindow::HandleConfigure(const XConfigureEvent& e) {
  // A notice tells where the window was when it was sent; asking the server instead would catch a
  // manager halfway through framing it and take the frame's first corner for the window's place.
  // Sent notices and those of a window on the root are in screen coordinates; a real one inside a
  // frame is relative to the frame and only its size counts (the manager sends a notice when the
  // frame moves).
  Rect r{e.x, e.y, e.width, e.height};
  {
    std::lock_guard lock(bufferMutex_);
    // For example, a framed window at (100, 124) may get a real notice with position (4, 24), its
    // place inside the frame. The known (100, 124) is kept and the new size alone is taken.
    if (framed_ && !e.send_event) {
      r.x = geometry_.x;
      r.y = geometry_.y;
    }
    geometry_ = r;
    if (target_ != nullptr) cairo_xlib_surface_set_size(target_, r.width, r.height);
  }
  if (pendingMove_.active) {
    // The notice is held back from the sink, but geometry_ already has it, and that is where
    // SettlePendingMove finds the last place.
    if (r != pendingMove_.rect && std::chrono::steady_clock::now() < pendingMove_.until) return;
    pendingMove_.active = false;
  }
  ReportGeometry(r);
}

// Passes on moves the program did not ask for. A rectangle equal to requested_ is an echo of its
// own request, and during a drag DragTo does the reporting. requested_ is updated before the sink
// is called, so a SetGeometry that answers with the same rectangle sends no new request.
void TopWindow::ReportGeometry(const Rect& r) {
  if (r == requested_ || drag_.active) return;
  requested_ = r;
  sink_.Moved(spec_.key, r);
}

// A move the server or the manager never carried out as asked: the last place it told counts.
void TopWindow::SettlePendingMove() {
  // Every SetGeometry call that sends a request starts its own timer. One left from an earlier
  // call finds the deadline moved on and returns, leaving the matter to the later timer.
  if (destroyed_ || !pendingMove_.active || std::chrono::steady_clock::now() < pendingMove_.until) return;
  pendingMove_.active = false;
  Rect r;
  {
    std::lock_guard lock(bufferMutex_);
    r = geometry_;
  }
  ReportGeometry(r);
}

void TopWindow::BeginMoveResize(LRESULT hit, const XButtonEvent& e) {
  Display* d = connection_.display();
  if (connection_.HasWindowManager()) {
    // The manager has to grab the pointer for its own move loop, and it cannot while the pressed
    // button still gives this client the grab.
    XUngrabPointer(d, CurrentTime);
    SendRootMessage(connection_.atom("_NET_WM_MOVERESIZE"), e.x_root, e.y_root, MoveResizeDirection(hit),
                    static_cast<long>(e.button), 1);
    return;
  }
  // With no manager the drag is ours: OnEvent sends motion to DragTo until HandleButton sees the
  // left button released.
  drag_.active = true;
  drag_.hit = hit;
  drag_.startRootX = e.x_root;
  drag_.startRootY = e.y_root;
  // DragTo works from this rectangle and the total distance, so stopping at the minimum size
  // leaves no error behind when the pointer comes back.
  drag_.start = geometry_;
  sink_.Post(spec_.key, WM_ENTERSIZEMOVE, 0, 0);
}

// Decides whether a held caption or border press has become a move. Waiting for real movement
// leaves plain and double clicks to the window. Returns true when the move was handed on and the
// motion event needs no further handling.
bool TopWindow::StartPendingMove(const XMotionEvent& m) {
  // The button went up without HandleButton hearing of it, so the stored press is stale.
  if ((m.state & Button1Mask) == 0) {
    pendingPress_.active = false;
    return false;
  }
  // Each axis is judged alone: a press at x 100 still waits at 103 and starts the move at 104.
  const XButtonEvent& press = pendingPress_.press;
  if (std::abs(m.x_root - press.x_root) <= kMoveStartSlop && std::abs(m.y_root - press.y_root) <= kMoveStartSlop)
    return false;
  pendingPress_.active = false;
  // Passes the original press rather than this motion, so the move is measured from where the
  // button went down.
  BeginMoveResize(pendingPress_.hit, press);
  return true;
}

void TopWindow::DragTo(int rootX, int rootY) {
  const int dx = rootX - drag_.startRootX;
  const int dy = rootY - drag_.startRootY;
  Rect r = drag_.start;
  const LRESULT hit = drag_.hit;
  if (hit == HTCAPTION) {
    r.x += dx;
    r.y += dy;
  } else {
    if (hit == HTLEFT || hit == HTTOPLEFT || hit == HTBOTTOMLEFT) {
      // The opposite edge has to stay put: a width of 100 with the left edge dragged 90 to the
      // right is held at 16, and x grows by 84 instead of 90. The top edge works the same way.
      const int w = std::max(kMinDragSize, r.width - dx);
      r.x += r.width - w;
      r.width = w;
    }
    if (hit == HTRIGHT || hit == HTTOPRIGHT || hit == HTBOTTOMRIGHT) r.width = std::max(kMinDragSize, r.width + dx);
    if (hit == HTTOP || hit == HTTOPLEFT || hit == HTTOPRIGHT) {
      const int h = std::max(kMinDragSize, r.height - dy);
      r.y += r.height - h;
      r.height = h;
    }
    if (hit == HTBOTTOM || hit == HTBOTTOMLEFT || hit == HTBOTTOMRIGHT)
      r.height = std::max(kMinDragSize, r.height + dy);
  }
  if (r == requested_) return;
  // Recorded before the request, so that the server's confirmation and the layer's echo are
  // recognised; the sink is told directly below.
  requested_ = r;
  XMoveResizeWindow(connection_.display(), xid_, r.x, r.y, static_cast<unsigned>(r.width),
                    static_cast<unsigned>(r.height));
  sink_.Moved(spec_.key, r);
}

// Button events pass through stages, and an earlier one can keep them from the rest: a running
// drag, the focus for windows without a manager, the hit test for caption and borders, and finally
// the translator for the client area.
void TopWindow::HandleButton(XButtonEvent& e) {
  sink_.PointerAt(e.x_root, e.y_root);
  if (e.type == ButtonRelease && e.button == Button1) pendingPress_.active = false;
  if (drag_.active) {
    if (e.type == ButtonRelease && e.button == Button1) {
      drag_.active = false;
      sink_.Post(spec_.key, WM_EXITSIZEMOVE, 0, 0);
    }
    // Other buttons pressed during a drag are swallowed too, so the window does not see clicks
    // while it moves.
    return;
  }
  if (e.type == ButtonPress && !spec_.noActivate && !connection_.HasWindowManager()) {
    // Nobody else gives a clicked window the keyboard.
    XSetInputFocus(connection_.display(), xid_, RevertToParent, CurrentTime);
  }
  // With the pointer captured, presses go straight to the translator: whoever captured it wants
  // them wherever they fall.
  if (e.type == ButtonPress && e.button == Button1 && !captured_) {
    const LRESULT hit = sink_.HitTest(spec_.key, e.x_root, e.y_root);
    // The Windows hit codes for borders and corners run without a gap from HTLEFT to
    // HTBOTTOMRIGHT, so a range check covers all eight.
    if (hit == HTCAPTION || (hit >= HTLEFT && hit <= HTBOTTOMRIGHT)) {
      const bool isDouble = hit == HTCAPTION && lastCaptionClick_ != 0 &&
                            e.time - lastCaptionClick_ <= InputTranslator::kDoubleClickMs &&
                            std::abs(e.x_root - lastCaptionX_) <= InputTranslator::kDoubleClickSlop &&
                            std::abs(e.y_root - lastCaptionY_) <= InputTranslator::kDoubleClickSlop;
      if (isDouble) {
        // Forgets the pair, so a third quick press counts as a first click again rather than as
        // another double click.
        lastCaptionClick_ = 0;
        sink_.Post(spec_.key, WM_NCLBUTTONDBLCLK, static_cast<WPARAM>(hit),
                   MAKELPARAM(static_cast<short>(e.x_root), static_cast<short>(e.y_root)));
        return;
      }
      // Zero means that no caption click is waiting for its partner, so a press on a border in
      // between breaks the pair.
      lastCaptionClick_ = hit == HTCAPTION ? e.time : 0;
      lastCaptionX_ = e.x_root;
      lastCaptionY_ = e.y_root;
      if (connection_.HasWindowManager()) {
        // Handing the press over at once would let the manager take the pointer, and a second
        // click might not arrive here. StartPendingMove passes it on when the pointer moves.
        pendingPress_ = {true, hit, e};
        return;
      }
      BeginMoveResize(hit, e);
      return;
    }
  }
  input_.Button(e);
}

// Gathers three readings of a key: the keysym without modifiers, the one that modifiers and locks
// select, and the text it produces. Text is looked up for presses alone, so releases reach the
// translator with an empty string.
void TopWindow::HandleKey(XKeyEvent& e) {
  std::u32string text;
  const KeySym unshifted = XLookupKeysym(&e, 0);
  // The keysym the modifiers and locks choose (NumLock turns the pad's keys into digits), found
  // apart from the input method, which may give text without one.
  KeySym shifted = NoSymbol;
  XLookupString(&e, nullptr, 0, &shifted, nullptr);
  if (e.type == KeyPress) {
    char buffer[64];
    if (ic_ != nullptr) {
      Status status = 0;
      int n = Xutf8LookupString(ic_, &e, buffer, sizeof buffer, nullptr, &status);
      std::string utf8;
      // The buffer was too small and n now holds the length needed, so the same event is looked up
      // again with enough room.
      if (status == XBufferOverflow) {
        std::string big(static_cast<std::size_t>(n), '\0');
        n = Xutf8LookupString(ic_, &e, big.data(), n, nullptr, &status);
        utf8.assign(big.data(), static_cast<std::size_t>(std::max(0, n)));
      } else if (status == XLookupChars || status == XLookupBoth) {
        utf8.assign(buffer, static_cast<std::size_t>(std::max(0, n)));
      }
      text = ToU32(FromUtf8(utf8));
    } else {
      const int n = XLookupString(&e, buffer, sizeof buffer, nullptr, nullptr);
      // XLookupString returns Latin-1 bytes, which have to become UTF-8 before the shared
      // conversion can read them.
      text = ToU32(FromUtf8(Latin1ToUtf8(std::string(buffer, static_cast<std::size_t>(std::max(0, n))))));
    }
  }
  if (e.keycode == 0) {
    // Text the input method committed on its own: the window reads it as the composition's result.
    if (text.empty()) return;
    // The text is handed over before the message, so the handler can already fetch it when the
    // message arrives.
    sink_.Committed(spec_.key, text);
    sink_.Post(spec_.key, WM_IME_COMPOSITION, static_cast<WPARAM>(text.back()), kResultStr);
    return;
  }
  input_.Key(e, unshifted, shifted, text);
}

// Asks the server who has the focus now, because a FocusOut event does not tell where it went. The
// focus may sit on a nested window, so the walk goes up through the parents until one is a target
// of this connection or the root is reached.
bool TopWindow::FocusStaysWithUs() {
  Display* d = connection_.display();
  ::Window focus = None;
  int revert = 0;
  XGetInputFocus(d, &focus, &revert);
  while (focus != None && focus != PointerRoot && focus != connection_.root()) {
    if (connection_.HasTarget(focus)) return true;
    ::Window root = 0, parent = 0, *children = nullptr;
    unsigned count = 0;
    // A window that can no longer be queried counts as not ours.
    if (!XQueryTree(d, focus, &root, &parent, &children, &count)) return false;
    if (children != nullptr) XFree(children);
    focus = parent;
  }
  return false;
}

void TopWindow::SetAcceptsDrops(bool accept) {
  auto self = shared_from_this();
  connection_.Post([self, accept] {
    // The spec holds the current setting, and OnEvent checks it before passing on drop messages.
    // An unchanged value costs no request.
    if (self->xid_ == 0 || self->destroyed_ || self->spec_.acceptsDrops == accept) return;
    self->spec_.acceptsDrops = accept;
    self->drops_.SetAware(self->xid_, accept);
  });
}

void TopWindow::HandleDropEvent(XEvent& event) {
  const unsigned waited = drops_.pendingDrop();
  if (!drops_.OnEvent(xid_, event)) return;
  // Comparing the number from before the event with the one after it shows whether this event
  // began a new wait. Further events of the same drop find it unchanged and start no second timer.
  const unsigned pending = drops_.pendingDrop();
  if (pending == 0 || pending == waited) return;
  // A source that never hands its list over must not hold the drop for ever.
  std::weak_ptr<TopWindow> weak = weak_from_this();
  // The weak pointer lets the window go before the timer runs. The number goes along so that
  // GiveUp knows which drop the timer was started for.
  connection_.PostAfter(DropTarget::kSelectionWaitMs, [weak, pending] {
    auto self = weak.lock();
    if (self && !self->destroyed_) self->drops_.GiveUp(self->xid_, pending);
  });
}

void TopWindow::OnEvent(XEvent& event) {
  if (destroyed_) return;
  Display* d = connection_.display();
  switch (event.type) {
    case SelectionNotify: HandleDropEvent(event); break;
    case Expose: {
      {
        std::lock_guard lock(bufferMutex_);
        dirty_ = dirty_.Union(Rect{event.xexpose.x, event.xexpose.y, event.xexpose.width, event.xexpose.height});
      }
      // Exposures come in runs, and count tells how many are still to follow, so the collected
      // area is drawn once at the end. Flush takes bufferMutex_ itself, which is why the block
      // above has already released it.
      if (event.xexpose.count == 0) Flush();
      break;
    }
    case ConfigureNotify: HandleConfigure(event.xconfigure); break;
    // Tells HandleConfigure whether the positions in real notices are relative to a frame.
    case ReparentNotify: framed_ = event.xreparent.parent != connection_.root(); break;
    case MapNotify:
      mapped_ = true;
      // Carries out a focus wish that came before the window was viewable.
      if (pendingFocus_) {
        pendingFocus_ = false;
        TakeFocus();
      }
      break;
    case UnmapNotify: mapped_ = false; break;
    case PropertyNotify:
      if (event.xproperty.atom == connection_.atom("_NET_WM_STATE") ||
          event.xproperty.atom == connection_.atom("WM_STATE")) {
        ReadState();
      }
      break;
    case ButtonPress:
    case ButtonRelease: HandleButton(event.xbutton); break;
    case MotionNotify: {
      // Goes on to the newest queued position; working through the older ones would let a dragged
      // window fall behind the pointer.
      XEvent latest = event;
      while (XCheckTypedWindowEvent(d, xid_, MotionNotify, &latest)) {
      }
      sink_.PointerAt(latest.xmotion.x_root, latest.xmotion.y_root);
      if (pendingPress_.active && StartPendingMove(latest.xmotion)) break;
      if (drag_.active) {
        DragTo(latest.xmotion.x_root, latest.xmotion.y_root);
      } else {
        input_.Motion(latest.xmotion.x, latest.xmotion.y, latest.xmotion.state);
      }
      break;
    }
    case EnterNotify:
      sink_.PointerAt(event.xcrossing.x_root, event.xcrossing.y_root);
      input_.Enter(event.xcrossing);
      break;
    case LeaveNotify: input_.Leave(event.xcrossing); break;
    case KeyPress:
    case KeyRelease: HandleKey(event.xkey); break;
    case FocusIn:
    case FocusOut: {
      const auto& f = event.xfocus;
      // A grab moves the focus for a moment only, and the two details concern the pointer's window
      // and our own children, so the window is neither activated nor deactivated.
      if (f.mode == NotifyGrab || f.mode == NotifyUngrab || f.detail == NotifyPointer || f.detail == NotifyInferior) {
        break;
      }
      const bool in = event.type == FocusIn;
      // Done before the check below: each window has its own input context, so this one must lose
      // the focus even when another window of ours gains it.
      if (ic_ != nullptr) {
        if (in) {
          XSetICFocus(ic_);
        } else {
          XUnsetICFocus(ic_);
        }
      }
      // Focus that moved to another window of this connection was not lost to another program.
      if (!in && FocusStaysWithUs()) break;
      sink_.Activated(spec_.key, in);
      break;
    }
    case ClientMessage: {
      const auto& c = event.xclient;
      if (c.message_type != connection_.atom("WM_PROTOCOLS")) {
        if (spec_.acceptsDrops) HandleDropEvent(event);
        break;
      }
      const Atom what = static_cast<Atom>(c.data.l[0]);
      if (what == connection_.atom("WM_DELETE_WINDOW")) {
        // The manager's close button merely posts WM_CLOSE; the X window stays until Destroy is
        // called.
        sink_.Post(spec_.key, WM_CLOSE, 0, 0);
      } else if (what == connection_.atom("_NET_WM_PING")) {
        // The reply is the ping itself sent back to the root, with the window field changed to the
        // root; the other fields must return as they came.
        XEvent reply = event;
        reply.xclient.window = connection_.root();
        XSendEvent(d, connection_.root(), False, SubstructureRedirectMask | SubstructureNotifyMask, &reply);
      }
      break;
    }
    default: break;
  }
}

}  // namespace zu::x11
