// The call bridge between page scripts and the host. One class, two halves:
// the renderer half lives on the renderer thread, the host half receives the
// renderer's messages on the engine's UI thread.
#pragma once

#include <map>
#include <mutex>

#include "cef/cef.h"

namespace Webpane {

// Process message names and the error texts both sides exchange.
inline constexpr char kCallCppFunction[] = "CallCppFunction";
inline constexpr char kExecuteJsCallback[] = "ExecuteJsCallback";
inline constexpr char kCallJsFunction[] = "CallJsFunction";
inline constexpr char kExecuteCppCallback[] = "ExecuteCppCallback";
inline constexpr char kFocusedNodeChanged[] = "FocusedNodeChanged";
inline constexpr char kCppNotRegistered[] = "{\"message\":\"C++函数未注册\"}";
inline constexpr char kJsNotRegistered[] = "{\"message\":\"JS函数未注册\"}";

class CefJSBridge {
 public:
  // Renderer half.
  bool CallCppFunction(const CefString& name, const CefString& params, CefRefPtr<CefV8Value> callback);
  bool OnExecuteJsCallback(int id, bool error, const CefString& text);
  bool RegisterJSFunction(const CefString& name, CefRefPtr<CefV8Value> function, bool replace);
  bool OnCallJsFunction(const CefString& name, const CefString& params, CefRefPtr<CefBrowser> browser,
                        CefRefPtr<CefFrame> frame);
  void RemoveContextEntries(CefRefPtr<CefV8Context> context);

  // Host half.
  bool RegisterCppFunction(const CefString& name, CefRefPtr<CefBrowser> browser, bool replace);
  bool OnCallCppFunction(const CefString& name, const CefString& params, int id, CefRefPtr<CefBrowser> browser,
                         CefRefPtr<CefFrame> frame);
  bool CallJSFunction(const CefString& name, const CefString& params, CefRefPtr<CefFrame> frame);
  bool OnExecuteCppCallback(HWND parent, const CefString& name, int error, const CefString& text);

 private:
  struct PendingCall {
    CefRefPtr<CefV8Context> context;
    CefRefPtr<CefV8Value> callback;
  };
  struct PageFunction {
    CefRefPtr<CefV8Context> context;
    CefRefPtr<CefV8Value> function;
  };

  // Renderer thread only.
  int callCounter_ = 0;
  std::map<int, PendingCall> pending_;
  std::map<std::pair<std::string, int64_t>, PageFunction> pageFunctions_;

  // Registered from the host's thread, read on the engine's UI thread.
  std::mutex hostMutex_;
  std::map<std::string, int> hostFunctions_;
};

}  // namespace Webpane
