// Everything one display gives the process: the connection, its windows by
// key, the clipboard, monitors and DPI, and hot keys.
#pragma once

#include <map>
#include <memory>
#include <mutex>
#include <vector>

#include "win/api.h"
#include "x11/clipboard.h"
#include "x11/connection.h"
#include "x11/hot_keys.h"
#include "x11/screens.h"
#include "x11/top_window.h"
#include "x11/types.h"

ZU_WIN_API_BEGIN

namespace zu::x11 {

class Backend {
 public:
  // Opens `display` ($DISPLAY when nullptr); nullptr when there is none.
  // The sink must outlive the backend.
  static std::unique_ptr<Backend> Open(Sink& sink, const char* display = nullptr);
  ~Backend();

  // A window for `spec.key`, transient for `owner` when that is one of ours.
  std::shared_ptr<TopWindow> CreateWindow(const WindowSpec& spec, WindowKey owner = 0);
  void DestroyWindow(WindowKey key);
  std::shared_ptr<TopWindow> Find(WindowKey key) const;
  // The layer's stacking order, top first. Without a window manager the X
  // windows are stacked the same way; with one, only the top is raised.
  void Restack(const std::vector<WindowKey>& topFirst);

  Connection& connection() { return *connection_; }
  Clipboard& clipboard() { return *clipboard_; }
  Screens& screens() { return *screens_; }
  HotKeys& hotKeys() { return *hotKeys_; }

 private:
  Backend(std::unique_ptr<Connection> connection, Sink& sink);

  std::unique_ptr<Connection> connection_;
  Sink& sink_;
  std::unique_ptr<Clipboard> clipboard_;
  std::unique_ptr<Screens> screens_;
  std::unique_ptr<HotKeys> hotKeys_;
  mutable std::mutex mutex_;
  std::map<WindowKey, std::shared_ptr<TopWindow>> windows_;
};

}  // namespace zu::x11

ZU_WIN_API_END
