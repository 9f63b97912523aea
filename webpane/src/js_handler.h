// The native functions behind the page's CefWebInstance object, and the
// extension that defines that object.
#pragma once

#include "js_bridge.h"

namespace Webpane {

class CefJSHandler : public CefV8Handler {
 public:
  explicit CefJSHandler(std::shared_ptr<CefJSBridge> bridge) : bridge_(std::move(bridge)) {}
  bool Execute(const CefString& name, CefRefPtr<CefV8Value> object, const CefV8ValueList& arguments,
               CefRefPtr<CefV8Value>& retval, CefString& exception) override;

 private:
  std::shared_ptr<CefJSBridge> bridge_;
};

inline constexpr char kExtensionName[] = "v8/extern";

// The extension's script: defines CefWebInstance in every new context.
const char* ExtensionScript();

}  // namespace Webpane
