// The clipboard over the CLIPBOARD selection: text is served from the event
// thread while this process owns it, and read through a connection of its own
// so a reader never waits on the event thread.
#pragma once

#include <X11/Xlib.h>

#include <atomic>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "win/api.h"
#include "x11/connection.h"

ZU_WIN_API_BEGIN

namespace zu::x11 {

class Clipboard {
 public:
  explicit Clipboard(Connection& connection);
  ~Clipboard();
  Clipboard(const Clipboard&) = delete;
  Clipboard& operator=(const Clipboard&) = delete;

  // Takes the clipboard with UTF-8 text. False when the server did not give it.
  bool SetText(const std::string& utf8);
  // Gives the clipboard up (EmptyClipboard).
  void Clear();
  // The clipboard's text; nullopt when there is none or the owner did not answer in time.
  std::optional<std::string> GetText(int timeoutMs = 1000);
  bool Owned() const { return owned_; }
  // Called on the event thread each time another client takes the clipboard (nothing without the
  // server's XFixes extension).
  void SetOnForeignOwner(std::function<void()> onForeignOwner);

 private:
  class Server;
  bool OpenReader();
  void CloseReader();
  std::optional<std::string> Convert(Atom target, int timeoutMs);
  bool WaitEvent(int type, XEvent* out, int timeoutMs);

  Connection& connection_;
  std::shared_ptr<Server> server_;
  std::atomic<bool> owned_{false};
  std::mutex textMutex_;
  std::string text_;  // what this process offers while it owns the selection

  std::mutex readMutex_;
  Display* reader_ = nullptr;
  ::Window readerWindow_ = 0;
  std::atomic<bool> readerAlive_{false};
};

}  // namespace zu::x11

ZU_WIN_API_END
