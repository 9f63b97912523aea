// The process-wide state behind the exports: the shared client handler, the
// host half of the bridge and the allowed origins.
#pragma once

#include <mutex>

#include "browser_handler.h"
#include "js_bridge.h"
#include "origin_policy.h"

namespace Webpane {

class BrowserManager {
 public:
  static BrowserManager& Get();

  CefRefPtr<BrowserHandler> Handler();
  std::shared_ptr<CefJSBridge> Bridge();
  OriginPolicy& Origins() { return origins_; }

  // Held for the whole of LoadCef.
  std::mutex& LoadLock() { return loadMutex_; }
  // Both under LoadLock().
  CefRefPtr<BrowserHandler> EnsureHandler(bool devToolsEntry);
  void EnsureBridge();

 private:
  std::mutex loadMutex_;
  std::mutex mutex_;
  CefRefPtr<BrowserHandler> handler_;
  std::shared_ptr<CefJSBridge> bridge_;
  OriginPolicy origins_;
};

}  // namespace Webpane
