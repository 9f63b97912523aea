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

  // The handler's callbacks, kept here too so that a handler made later (by
  // the first LoadCef) has them before its first browser's events.
  void SetLoadEndCallback(const LoadEndCallback& fn);
  void SetLoadStartCallback(const LoadStartCallback& fn);
  void SetBeforePopupCallback(const BeforePopupCallback& fn);
  void SetGetFocusCallback(const GetFocusCallback& fn);

 private:
  std::mutex loadMutex_;
  std::mutex mutex_;
  LoadEndCallback loadEnd_;
  LoadStartCallback loadStart_;
  BeforePopupCallback beforePopup_;
  GetFocusCallback getFocus_;
  CefRefPtr<BrowserHandler> handler_;
  std::shared_ptr<CefJSBridge> bridge_;
  OriginPolicy origins_;
};

}  // namespace Webpane
