#include "browser_manager.h"

namespace Webpane {

BrowserManager& BrowserManager::Get() {
  static BrowserManager manager;
  return manager;
}

CefRefPtr<BrowserHandler> BrowserManager::Handler() {
  std::lock_guard lock(mutex_);
  return handler_;
}

std::shared_ptr<CefJSBridge> BrowserManager::Bridge() {
  std::lock_guard lock(mutex_);
  return bridge_;
}

CefRefPtr<BrowserHandler> BrowserManager::EnsureHandler(bool devToolsEntry) {
  std::lock_guard lock(mutex_);
  if (!handler_) handler_ = std::make_shared<BrowserHandler>(devToolsEntry);
  return handler_;
}

void BrowserManager::EnsureBridge() {
  std::lock_guard lock(mutex_);
  if (!bridge_) bridge_ = std::make_shared<CefJSBridge>();
}

}  // namespace Webpane
