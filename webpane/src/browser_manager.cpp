/*
 * Holds the single shared handler and the host's bridge, both made on demand under mutex_ and then
 * kept. Callbacks are stored here and also passed to an existing handler, so setting them before
 * or after the handler is made has the same effect. The setters take the handler's callback lock
 * while holding mutex_, so handler code must not call in here with that lock held.
 */
#include "browser_manager.h"

namespace Webpane {

BrowserManager& BrowserManager::Get() {
  static BrowserManager manager;
  return manager;
}

// Null until EnsureHandler has run.
CefRefPtr<BrowserHandler> BrowserManager::Handler() {
  std::lock_guard lock(mutex_);
  return handler_;
}

std::shared_ptr<CefJSBridge> BrowserManager::Bridge() {
  std::lock_guard lock(mutex_);
  return bridge_;
}

// devToolsEntry counts only on the call that makes the handler.
CefRefPtr<BrowserHandler> BrowserManager::EnsureHandler(bool devToolsEntry) {
  std::lock_guard lock(mutex_);
  if (!handler_) {
    handler_ = std::make_shared<BrowserHandler>(devToolsEntry);
    handler_->SetLoadEndCallback(loadEnd_);
    handler_->SetLoadStartCallback(loadStart_);
    handler_->SetBeforePopupCallback(beforePopup_);
    handler_->SetGetFocusCallback(getFocus_);
  }
  return handler_;
}

void BrowserManager::SetLoadEndCallback(const LoadEndCallback& fn) {
  std::lock_guard lock(mutex_);
  loadEnd_ = fn;
  if (handler_) handler_->SetLoadEndCallback(fn);
}

void BrowserManager::SetLoadStartCallback(const LoadStartCallback& fn) {
  std::lock_guard lock(mutex_);
  loadStart_ = fn;
  if (handler_) handler_->SetLoadStartCallback(fn);
}

void BrowserManager::SetBeforePopupCallback(const BeforePopupCallback& fn) {
  std::lock_guard lock(mutex_);
  beforePopup_ = fn;
  if (handler_) handler_->SetBeforePopupCallback(fn);
}

void BrowserManager::SetGetFocusCallback(const GetFocusCallback& fn) {
  std::lock_guard lock(mutex_);
  getFocus_ = fn;
  if (handler_) handler_->SetGetFocusCallback(fn);
}

void BrowserManager::EnsureBridge() {
  std::lock_guard lock(mutex_);
  if (!bridge_) bridge_ = std::make_shared<CefJSBridge>();
}

}  // namespace Webpane
