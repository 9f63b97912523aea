#include "x11/clipboard.h"

#include <X11/Xatom.h>
#include <X11/extensions/Xfixes.h>
#include <poll.h>

#include <chrono>
#include <vector>

#include "text.h"

namespace zu::x11 {
namespace {

void OnReaderIoExit(Display*, void* flag) { static_cast<std::atomic<bool>*>(flag)->store(false); }

// Property data larger than this goes in pieces (the INCR protocol).
std::size_t ChunkBytes(Display* d) {
  const long words = XMaxRequestSize(d);
  return static_cast<std::size_t>(words > 1024 ? words * 4 - 1024 : 4096);
}

}  // namespace

// Owns the hidden window that holds the selection and answers requests for it.
class Clipboard::Server : public EventTarget, public std::enable_shared_from_this<Server> {
 public:
  Server(Connection& c, std::atomic<bool>& owned) : c_(c), owned_(owned) {}

  void Start() {
    window_ = XCreateSimpleWindow(c_.display(), c_.root(), -10, -10, 1, 1, 0, 0, 0);
    XSelectInput(c_.display(), window_, PropertyChangeMask);
    c_.AddTarget(window_, shared_from_this());
    // Other programs' copies are told by the server, not found by asking now and then.
    int error = 0;
    if (XFixesQueryExtension(c_.display(), &fixesEvent_, &error)) {
      XFixesSelectSelectionInput(c_.display(), window_, c_.atom("CLIPBOARD"), XFixesSetSelectionOwnerNotifyMask);
    } else {
      fixesEvent_ = -1;
    }
  }
  void set_on_foreign_owner(std::function<void()> fn) { onForeignOwner_ = std::move(fn); }
  void Stop() {
    for (auto& [requestor, t] : transfers_) c_.RemoveTarget(requestor);
    transfers_.clear();
    if (window_ != 0) {
      c_.RemoveTarget(window_);
      XDestroyWindow(c_.display(), window_);
    }
    window_ = 0;
  }
  bool Take(std::string text) {
    text_ = std::move(text);
    const Atom clipboard = c_.atom("CLIPBOARD");
    XSetSelectionOwner(c_.display(), clipboard, window_, CurrentTime);
    const bool ok = XGetSelectionOwner(c_.display(), clipboard) == window_;
    owned_ = ok;
    if (!ok) text_.clear();
    return ok;
  }
  void Release() {
    const Atom clipboard = c_.atom("CLIPBOARD");
    if (XGetSelectionOwner(c_.display(), clipboard) == window_) {
      XSetSelectionOwner(c_.display(), clipboard, None, CurrentTime);
      // Done on the server before Clear returns: a reader asking next must find no owner, not us.
      XSync(c_.display(), False);
    }
    owned_ = false;
    text_.clear();
  }
  const std::string& text() const { return text_; }
  ::Window window() const { return window_; }

  void OnEvent(XEvent& e) override {
    if (fixesEvent_ >= 0 && e.type == fixesEvent_ + XFixesSelectionNotify) {
      const auto& notice = reinterpret_cast<const XFixesSelectionNotifyEvent&>(e);
      // Our own takes were told to the layer when they were made; a clipboard given up holds nothing new.
      if (notice.owner != None && notice.owner != window_ && onForeignOwner_) onForeignOwner_();
    } else if (e.type == SelectionRequest && e.xselectionrequest.owner == window_) {
      Answer(e.xselectionrequest);
    } else if (e.type == SelectionClear && e.xselectionclear.window == window_) {
      // A notice from before the latest Take can arrive after it: only a real loss counts.
      if (XGetSelectionOwner(c_.display(), c_.atom("CLIPBOARD")) == window_) return;
      owned_ = false;
      text_.clear();
    } else if (e.type == PropertyNotify && e.xproperty.state == PropertyDelete) {
      Continue(e.xproperty.window, e.xproperty.atom);
    }
  }

 private:
  struct Transfer {
    Atom property = None;
    Atom type = None;
    std::string data;
    std::size_t offset = 0;
  };

  void Answer(const XSelectionRequestEvent& r) {
    Display* d = c_.display();
    XEvent reply{};
    reply.xselection.type = SelectionNotify;
    reply.xselection.requestor = r.requestor;
    reply.xselection.selection = r.selection;
    reply.xselection.target = r.target;
    reply.xselection.time = r.time;
    reply.xselection.property = None;
    // Old clients leave the property out: the target names it then.
    const Atom property = r.property == None ? r.target : r.property;
    const Atom utf8 = c_.atom("UTF8_STRING");
    const Atom targets = c_.atom("TARGETS");
    const Atom textPlain = c_.atom("text/plain;charset=utf-8");
    if (!owned_ || r.selection != c_.atom("CLIPBOARD")) {
      // Not ours any more: refuse.
    } else if (r.target == targets) {
      Atom list[] = {targets, utf8, textPlain, c_.atom("TEXT"), XA_STRING};
      XChangeProperty(d, r.requestor, property, XA_ATOM, 32, PropModeReplace, reinterpret_cast<unsigned char*>(list),
                      5);
      reply.xselection.property = property;
    } else if (r.target == utf8 || r.target == textPlain || r.target == c_.atom("TEXT") || r.target == XA_STRING) {
      const bool latin1 = r.target == XA_STRING;
      Send(r.requestor, property, latin1 ? XA_STRING : (r.target == textPlain ? textPlain : utf8),
           latin1 ? Utf8ToLatin1(text_) : text_);
      reply.xselection.property = property;
    }
    XSendEvent(d, r.requestor, False, NoEventMask, &reply);
  }

  void Send(::Window requestor, Atom property, Atom type, std::string data) {
    Display* d = c_.display();
    if (data.size() <= ChunkBytes(d)) {
      XChangeProperty(d, requestor, property, type, 8, PropModeReplace,
                      reinterpret_cast<const unsigned char*>(data.data()), static_cast<int>(data.size()));
      return;
    }
    // Announce the size, then write a piece each time the reader deletes the property.
    long size = static_cast<long>(data.size());
    XSelectInput(d, requestor, PropertyChangeMask);
    XChangeProperty(d, requestor, property, c_.atom("INCR"), 32, PropModeReplace,
                    reinterpret_cast<unsigned char*>(&size), 1);
    transfers_[requestor] = Transfer{property, type, std::move(data), 0};
    c_.AddTarget(requestor, shared_from_this());
  }

  void Continue(::Window requestor, Atom property) {
    auto it = transfers_.find(requestor);
    if (it == transfers_.end() || it->second.property != property) return;
    Transfer& t = it->second;
    Display* d = c_.display();
    const std::size_t n = std::min(ChunkBytes(d), t.data.size() - t.offset);
    XChangeProperty(d, requestor, property, t.type, 8, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(t.data.data() + t.offset), static_cast<int>(n));
    t.offset += n;
    if (n == 0) {
      // The empty piece that ends the transfer has been written.
      XSelectInput(d, requestor, NoEventMask);
      transfers_.erase(it);
      c_.RemoveTarget(requestor);
    }
  }

  Connection& c_;
  std::atomic<bool>& owned_;
  std::atomic<::Window> window_{0};
  std::string text_;
  std::map<::Window, Transfer> transfers_;
  int fixesEvent_ = -1;
  std::function<void()> onForeignOwner_;
};

Clipboard::Clipboard(Connection& connection) : connection_(connection) {
  server_ = std::make_shared<Server>(connection_, owned_);
  auto server = server_;
  connection_.Call([server] { server->Start(); });
}

Clipboard::~Clipboard() {
  auto server = server_;
  connection_.Call([server] {
    server->Release();
    server->Stop();
  });
  CloseReader();
}

void Clipboard::SetOnForeignOwner(std::function<void()> onForeignOwner) {
  auto server = server_;
  connection_.Call([server, fn = std::move(onForeignOwner)] { server->set_on_foreign_owner(fn); });
}

bool Clipboard::SetText(const std::string& utf8) {
  bool ok = false;
  auto server = server_;
  if (!connection_.Call([&ok, server, utf8] { ok = server->Take(utf8); })) return false;
  if (ok) {
    std::lock_guard lock(textMutex_);
    text_ = utf8;
  }
  return ok;
}

void Clipboard::Clear() {
  auto server = server_;
  connection_.Call([server] { server->Release(); });
  std::lock_guard lock(textMutex_);
  text_.clear();
}

bool Clipboard::OpenReader() {
  if (reader_ != nullptr && readerAlive_) return true;
  CloseReader();
  reader_ = XOpenDisplay(connection_.displayName().c_str());
  if (reader_ == nullptr) return false;
  readerAlive_ = true;
  XSetIOErrorExitHandler(reader_, OnReaderIoExit, &readerAlive_);
  readerWindow_ = XCreateSimpleWindow(reader_, DefaultRootWindow(reader_), -10, -10, 1, 1, 0, 0, 0);
  XSelectInput(reader_, readerWindow_, PropertyChangeMask);
  return true;
}

void Clipboard::CloseReader() {
  if (reader_ == nullptr) return;
  // A reader whose server went away cannot be closed safely: it is left as it is.
  if (readerAlive_) {
    XDestroyWindow(reader_, readerWindow_);
    XCloseDisplay(reader_);
  }
  reader_ = nullptr;
  readerWindow_ = 0;
  readerAlive_ = false;
}

bool Clipboard::WaitEvent(int type, XEvent* out, int timeoutMs) {
  // A reply from another client is real I/O: bounded in real time.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  for (;;) {
    if (!readerAlive_) return false;
    if (XCheckTypedWindowEvent(reader_, readerWindow_, type, out)) return true;
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now()).count();
    if (left <= 0) return false;
    pollfd fd{ConnectionNumber(reader_), POLLIN, 0};
    poll(&fd, 1, static_cast<int>(left));
  }
}

std::optional<std::string> Clipboard::Convert(Atom target, int timeoutMs) {
  const Atom clipboard = XInternAtom(reader_, "CLIPBOARD", False);
  const Atom property = XInternAtom(reader_, "ZU_CLIPBOARD", False);
  const Atom incr = XInternAtom(reader_, "INCR", False);
  XEvent stale;
  while (XCheckTypedWindowEvent(reader_, readerWindow_, PropertyNotify, &stale)) {
  }
  XDeleteProperty(reader_, readerWindow_, property);
  XConvertSelection(reader_, clipboard, target, property, readerWindow_, CurrentTime);
  XFlush(reader_);
  XEvent ev;
  for (;;) {
    if (!WaitEvent(SelectionNotify, &ev, timeoutMs)) return std::nullopt;
    if (ev.xselection.selection == clipboard && ev.xselection.target == target) break;
  }
  if (ev.xselection.property == None) return std::nullopt;
  auto read = [&](Atom* type) -> std::optional<std::string> {
    int format;
    unsigned long count, after;
    unsigned char* data = nullptr;
    if (XGetWindowProperty(reader_, readerWindow_, property, 0, 0x7fffffff, True, AnyPropertyType, type, &format,
                           &count, &after, &data) != Success) {
      return std::nullopt;
    }
    std::string out;
    if (data != nullptr && format == 8) out.assign(reinterpret_cast<char*>(data), count);
    if (data != nullptr) XFree(data);
    return out;
  };
  Atom type = None;
  auto first = read(&type);
  if (!first) return std::nullopt;
  if (type != incr) return target == XA_STRING ? Latin1ToUtf8(*first) : *first;
  // Pieces follow, each as a new value of the property; an empty one ends them.
  std::string all;
  for (;;) {
    XEvent pe;
    bool got = false;
    while (WaitEvent(PropertyNotify, &pe, timeoutMs)) {
      if (pe.xproperty.atom == property && pe.xproperty.state == PropertyNewValue) {
        got = true;
        break;
      }
    }
    if (!got) return std::nullopt;
    auto piece = read(&type);
    if (!piece) return std::nullopt;
    if (type == None) continue;  // notice of a value already taken
    if (piece->empty()) break;
    all += *piece;
  }
  return target == XA_STRING ? Latin1ToUtf8(all) : all;
}

std::optional<std::string> Clipboard::GetText(int timeoutMs) {
  std::lock_guard lock(readMutex_);
  if (!OpenReader()) return std::nullopt;
  // The server says who owns it now: another program may have just taken it.
  const ::Window owner = XGetSelectionOwner(reader_, XInternAtom(reader_, "CLIPBOARD", False));
  if (owner == None) return std::nullopt;
  if (owner == server_->window()) {
    // Ours: answered here, without waiting for the event thread.
    std::lock_guard textLock(textMutex_);
    return text_;
  }
  if (auto text = Convert(XInternAtom(reader_, "UTF8_STRING", False), timeoutMs)) return text;
  return Convert(XA_STRING, timeoutMs);
}

}  // namespace zu::x11
