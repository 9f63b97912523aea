/*
 * Carries calls both ways between page scripts and the host, with one class for both processes. A
 * page's call goes from CallCppFunction in the renderer to OnCallCppFunction in the browser
 * process, and its reply returns to OnExecuteJsCallback, matched by id. A host's call goes from
 * CallJSFunction to OnCallJsFunction, and a result or error returns to OnExecuteCppCallback. The
 * renderer uses pending_ and pageFunctions_, the browser process hostFunctions_.
 */
#include "js_bridge.h"

#include "bridge_callbacks.h"
#include "browser_manager.h"
#include "log.h"
#include "win/window.h"

namespace Webpane {
namespace {

// Looks the function up in the page's own global object, where a script may have replaced JSON, so
// the result can be null. Both callers have entered the context first.
CefRefPtr<CefV8Value> JsonFunction(CefRefPtr<CefV8Context> context, const char* name) {
  auto json = context->GetGlobal()->GetValue("JSON");
  auto fn = json ? json->GetValue(name) : nullptr;
  return fn && fn->IsFunction() ? fn : nullptr;
}

void Send(CefRefPtr<CefFrame> frame, CefProcessId target, CefRefPtr<CefProcessMessage> message) {
  if (frame) frame->SendProcessMessage(target, message);
}

}  // namespace

// Must run inside a script call, since it takes the current context. With callCounter_ at 7, the
// context and callback are stored under 7, 7 travels as the third argument, and the reply brings
// it back to OnExecuteJsCallback.
bool CefJSBridge::CallCppFunction(const CefString& name, const CefString& params, CefRefPtr<CefV8Value> callback) {
  const int id = callCounter_;
  if (pending_.count(id)) return false;
  auto message = CefProcessMessage::Create(kCallCppFunction);
  auto args = message->GetArgumentList();
  args->SetString(0, name);
  args->SetString(1, params);
  args->SetInt(2, id);
  auto context = CefV8Context::GetCurrentContext();
  pending_[id] = {context, callback};
  ++callCounter_;
  auto frame = context ? context->GetFrame() : nullptr;
  if (!frame) return false;
  frame->SendProcessMessage(PID_BROWSER, message);
  return true;
}

bool CefJSBridge::OnExecuteJsCallback(int id, bool error, const CefString& text) {
  auto it = pending_.find(id);
  if (it == pending_.end()) return false;
  // Copied and erased before any script runs: the callback may make another host call, which
  // changes pending_. It also means a second reply with the same id finds nothing and returns
  // false.
  const PendingCall call = it->second;
  pending_.erase(it);
  if (!call.context || !call.callback) return false;
  if (!call.context->Enter()) return false;
  // A host call's empty reply arrives as undefined without a parse: a parse that throws costs the
  // engine a stack trace each time. A text that does not parse arrives as undefined too.
  CefRefPtr<CefV8Value> parsed = CefV8Value::CreateUndefined();
  if (auto parse = text.empty() ? nullptr : JsonFunction(call.context, "parse"))
    parsed = parse->ExecuteFunction(nullptr, {CefV8Value::CreateString(text)});
  call.callback->ExecuteFunction(nullptr, {CefV8Value::CreateBool(error), parsed});
  // Every successful Enter needs its Exit. A script exception does not skip it, because
  // ExecuteFunction returns null instead of throwing.
  call.context->Exit();
  return true;
}

// Keyed by name and browser id, so browsers 3 and 4 can both register "refresh". A second
// "refresh" in browser 3 returns false unless replace is set. Frames of one browser share the
// names.
bool CefJSBridge::RegisterJSFunction(const CefString& name, CefRefPtr<CefV8Value> function, bool replace) {
  auto context = CefV8Context::GetCurrentContext();
  auto browser = context ? context->GetBrowser() : nullptr;
  if (!browser) return false;
  const auto key = std::make_pair(name.ToString(), static_cast<int64_t>(browser->GetIdentifier()));
  if (!replace && pageFunctions_.count(key)) return false;
  pageFunctions_[key] = {context, function};
  return true;
}

// Renderer side of a host call: parses the JSON parameters, runs the page function and sends back
// its result. An unknown name is answered with an error message, so the host hears of it through
// its error callback.
bool CefJSBridge::OnCallJsFunction(const CefString& name, const CefString& params, CefRefPtr<CefBrowser> browser,
                                   CefRefPtr<CefFrame> frame) {
  if (!browser) return false;
  auto it = pageFunctions_.find({name.ToString(), static_cast<int64_t>(browser->GetIdentifier())});
  if (it == pageFunctions_.end()) {
    auto reply = CefProcessMessage::Create(kExecuteCppCallback);
    reply->GetArgumentList()->SetString(0, name);
    // 1 is CEF_ERROR_JS_FUNCTION_NOT_REGISTERED; OnExecuteCppCallback casts it back to the enum. 0
    // marks a result.
    reply->GetArgumentList()->SetInt(1, 1);
    reply->GetArgumentList()->SetString(2, kJsNotRegistered);
    Send(frame, PID_BROWSER, reply);
    return false;
  }
  auto context = frame ? frame->GetV8Context() : nullptr;
  auto function = it->second.function;
  if (!context || !function || !context->Enter()) return false;
  auto parse = JsonFunction(context, "parse");
  auto stringify = JsonFunction(context, "stringify");
  auto value = parse ? parse->ExecuteFunction(nullptr, {CefV8Value::CreateString(params)}) : nullptr;
  auto returned = function->ExecuteFunction(nullptr, {value});
  // Only objects, arrays included, are sent back. A function returning a number, a string or
  // nothing produces no reply, yet the call still counts as done.
  if (returned && returned->IsObject() && stringify) {
    auto text = stringify->ExecuteFunction(nullptr, {returned});
    // stringify can yield undefined, for example for a returned function, or null after an
    // exception such as a cyclic object; neither is sent.
    if (text && text->IsString()) {
      auto reply = CefProcessMessage::Create(kExecuteCppCallback);
      reply->GetArgumentList()->SetString(0, name);
      reply->GetArgumentList()->SetInt(1, 0);
      reply->GetArgumentList()->SetString(2, text->GetStringValue());
      Send(frame, PID_BROWSER, reply);
    }
  }
  context->Exit();
  return true;
}

// erase returns the next iterator, so the loops go on without touching the removed entry. A reply
// that arrives later for a removed call is dropped in OnExecuteJsCallback.
void CefJSBridge::RemoveContextEntries(CefRefPtr<CefV8Context> context) {
  if (!context) return;
  for (auto it = pending_.begin(); it != pending_.end();)
    it = it->second.context && it->second.context->IsSame(context) ? pending_.erase(it) : std::next(it);
  // A page function belongs to the context that registered it.
  for (auto it = pageFunctions_.begin(); it != pageFunctions_.end();)
    it = it->second.context && it->second.context->IsSame(context) ? pageFunctions_.erase(it) : std::next(it);
}

// The table is keyed by name alone, unlike the page functions: without replace, a name registered
// for one browser is refused for another. A null browser is stored as -1.
bool CefJSBridge::RegisterCppFunction(const CefString& name, CefRefPtr<CefBrowser> browser, bool replace) {
  const int value = browser ? browser->GetIdentifier() : -1;
  std::lock_guard lock(hostMutex_);
  if (!replace && hostFunctions_.count(name.ToString())) return false;
  hostFunctions_[name.ToString()] = value;
  return true;
}

bool CefJSBridge::OnCallCppFunction(const CefString& name, const CefString& params, int id,
                                    CefRefPtr<CefBrowser> browser, CefRefPtr<CefFrame> frame) {
  auto& manager = BrowserManager::Get();
  auto handler = manager.Handler();
  HWND parent = handler && browser ? GetParent(browser->GetHost()->GetWindowHandle()) : nullptr;
  bool registered;
  {
    // Released before the host's callback runs, so that callback may itself register functions.
    std::lock_guard lock(hostMutex_);
    registered = hostFunctions_.count(name.ToString()) > 0;
  }
  // Only pages of allowed origins in browsers of this library reach the host.
  const std::string url = frame ? frame->GetURL().ToString() : std::string();
  // The checks run left to right, so the null tests protect the calls after them. HasBrowser
  // limits callers to browsers in the shared handler's list.
  const bool allowed =
      handler && browser && handler->HasBrowser(browser->GetIdentifier()) && manager.Origins().Allows(url);
  if (registered && !allowed) LogWarning("refused host call from " + (url.empty() ? "?" : OriginOf(url)));
  auto reply = CefProcessMessage::Create(kExecuteJsCallback);
  reply->GetArgumentList()->SetInt(0, id);
  // An unknown name and a refused caller get the same reply, so the page cannot tell which it was;
  // only the log shows a refusal. The parent given to the error callback can be null here.
  if (!registered || !allowed) {
    reply->GetArgumentList()->SetBool(1, true);
    reply->GetArgumentList()->SetString(2, kCppNotRegistered);
    Send(frame, PID_RENDERER, reply);
    BridgeCallbacks::Get().errorInfo.Invoke(parent, CEF_ERROR_CPP_FUNCTION_NOT_REGISTERED,
                                            CefString(kCppNotRegistered).ToWString());
    return false;
  }
  std::wstring result;
  // Runs the host's callback to its end before the reply is sent, so the page's callback waits for
  // it. With no callback set, Invoke does nothing and the reply still goes out.
  BridgeCallbacks::Get().jsCallCpp.Invoke(parent, browser->GetIdentifier(), name.ToWString(), params.ToWString(),
                                          result);
  reply->GetArgumentList()->SetBool(1, false);
  reply->GetArgumentList()->SetString(2, "");
  Send(frame, PID_RENDERER, reply);
  return true;
}

// Only posts the request. Its return value does not say whether the page has the function; that
// comes back later as a separate message.
bool CefJSBridge::CallJSFunction(const CefString& name, const CefString& params, CefRefPtr<CefFrame> frame) {
  auto message = CefProcessMessage::Create(kCallJsFunction);
  auto args = message->GetArgumentList();
  args->SetString(0, name);
  args->SetString(1, params);
  args->SetInt(2, frame ? static_cast<int>(static_cast<uint32_t>(frame->GetIdentifier() & 0xFFFFFFFF)) : 0);
  Send(frame, PID_RENDERER, message);
  return true;
}

// Any nonzero error goes to the error callback, without the function's name; zero hands name and
// JSON result to the result callback.
bool CefJSBridge::OnExecuteCppCallback(HWND parent, const CefString& name, int error, const CefString& text) {
  if (error != 0)
    BridgeCallbacks::Get().errorInfo.Invoke(parent, static_cast<ENCEFErrorType>(error), text.ToWString());
  else
    BridgeCallbacks::Get().cppCallJs.Invoke(parent, name.ToWString(), text.ToWString());
  return true;
}

}  // namespace Webpane
