#include "x11/backend.h"

namespace zu::x11 {

std::unique_ptr<Backend> Backend::Open(Sink& sink, const char* display) {
  auto connection = Connection::Open(display);
  if (connection == nullptr) return nullptr;
  return std::unique_ptr<Backend>(new Backend(std::move(connection), sink));
}

Backend::Backend(std::unique_ptr<Connection> connection, Sink& sink)
    : connection_(std::move(connection)),
      sink_(sink),
      clipboard_(std::make_unique<Clipboard>(*connection_)),
      screens_(std::make_unique<Screens>(*connection_)),
      hotKeys_(std::make_unique<HotKeys>(*connection_, sink)) {}

Backend::~Backend() {
  std::map<WindowKey, std::shared_ptr<TopWindow>> windows;
  {
    std::lock_guard lock(mutex_);
    windows.swap(windows_);
  }
  for (auto& [key, window] : windows) window->Destroy();
  hotKeys_.reset();
  screens_.reset();
  clipboard_.reset();
  connection_.reset();  // runs the queued destroys before closing
}

std::shared_ptr<TopWindow> Backend::CreateWindow(const WindowSpec& spec, WindowKey owner) {
  auto window = TopWindow::Create(*connection_, sink_, spec);
  std::shared_ptr<TopWindow> ownerWindow;
  {
    std::lock_guard lock(mutex_);
    if (auto old = windows_.find(spec.key); old != windows_.end()) old->second->Destroy();
    windows_[spec.key] = window;
    if (owner != 0) {
      auto it = windows_.find(owner);
      if (it != windows_.end()) ownerWindow = it->second;
    }
  }
  if (ownerWindow != nullptr) {
    window->SetOwner(ownerWindow);
  } else if (owner != 0) {
    window->SetForeignOwner(owner);
  }
  return window;
}

void Backend::DestroyWindow(WindowKey key) {
  std::shared_ptr<TopWindow> window;
  {
    std::lock_guard lock(mutex_);
    auto it = windows_.find(key);
    if (it == windows_.end()) return;
    window = it->second;
    windows_.erase(it);
  }
  hotKeys_->UnregisterAll(key);
  window->Destroy();
}

void Backend::Restack(const std::vector<WindowKey>& topFirst) {
  std::vector<std::shared_ptr<TopWindow>> windows;
  for (WindowKey key : topFirst) {
    if (auto w = Find(key)) windows.push_back(std::move(w));
  }
  if (windows.empty()) return;
  Connection& c = *connection_;
  c.Post([&c, windows] {
    std::vector<::Window> ids;
    for (const auto& w : windows) {
      if (w->xid() != 0) ids.push_back(w->xid());
    }
    if (ids.empty()) return;
    if (c.HasWindowManager()) {
      XRaiseWindow(c.display(), ids.front());
    } else {
      XRaiseWindow(c.display(), ids.front());
      XRestackWindows(c.display(), ids.data(), static_cast<int>(ids.size()));
    }
  });
}

std::shared_ptr<TopWindow> Backend::Find(WindowKey key) const {
  std::lock_guard lock(mutex_);
  auto it = windows_.find(key);
  return it == windows_.end() ? nullptr : it->second;
}

}  // namespace zu::x11
