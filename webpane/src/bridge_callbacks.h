// The four host callbacks of the bridge, one slot each. A slot's lock is held
// while its callback runs, so a callback must not set its own slot.
#pragma once

#include <mutex>
#include <utility>

#include "webpane/webpane.h"

namespace Webpane {

template <class Fn>
class CallbackSlot {
 public:
  void Set(const Fn& fn) {
    std::lock_guard lock(mutex_);
    fn_ = fn;
  }
  template <class... Args>
  void Invoke(Args&&... args) {
    std::lock_guard lock(mutex_);
    if (fn_) fn_(std::forward<Args>(args)...);
  }

 private:
  std::mutex mutex_;
  Fn fn_;
};

struct BridgeCallbacks {
  static BridgeCallbacks& Get() {
    static BridgeCallbacks callbacks;
    return callbacks;
  }
  CallbackSlot<JsCallCppCallback> jsCallCpp;
  CallbackSlot<CppCallJsCallback> cppCallJs;
  CallbackSlot<ErrorInfoCallback> errorInfo;
  CallbackSlot<BrowserIdCallback> browserId;
};

}  // namespace Webpane
