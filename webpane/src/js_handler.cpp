#include "js_handler.h"

namespace Webpane {

bool CefJSHandler::Execute(const CefString& name, CefRefPtr<CefV8Value>, const CefV8ValueList& arguments,
                           CefRefPtr<CefV8Value>&, CefString& exception) {
  if (arguments.size() < 2) {
    exception = "Invalid arguments.";
    return false;
  }
  auto context = CefV8Context::GetCurrentContext();
  auto frame = context ? context->GetFrame() : nullptr;
  auto browser = context ? context->GetBrowser() : nullptr;
  if (!frame || !browser || !bridge_) return false;

  if (name == CefString("call")) {
    const CefString function = arguments[0]->GetStringValue();
    CefString params = "{}";
    CefRefPtr<CefV8Value> callback;
    if (arguments[0]->IsString() && arguments[1]->IsFunction()) {
      callback = arguments[1];
    } else if (arguments.size() >= 3 && arguments[0]->IsString() && arguments[1]->IsString() &&
               arguments[2]->IsFunction()) {
      params = arguments[1]->GetStringValue();
      callback = arguments[2];
    } else {
      exception = "Invalid arguments.";
      return false;
    }
    if (!bridge_->CallCppFunction(function, params, callback)) {
      exception = "function_name exception";
      return false;
    }
    return true;
  }
  if (name == CefString("register")) {
    if (arguments[0]->IsString() && arguments[1]->IsFunction()) {
      if (!bridge_->RegisterJSFunction(arguments[0]->GetStringValue(), arguments[1], false)) {
        exception = "Failed to register function.";
        return false;
      }
      return true;
    }
    exception = "Invalid arguments.";
    return false;
  }
  return true;
}

const char* ExtensionScript() {
  return "var CefWebInstance;"
         "if (!CefWebInstance) CefWebInstance = {};"
         "(function() {"
         "  CefWebInstance.call = function(functionName, arg1, arg2) {"
         "    if (typeof arg1 === 'function') {"
         "      native function call(functionName, arg1);"
         "      return call(functionName, arg1);"
         "    } else {"
         "      var jsonString = JSON.stringify(arg1);"
         "      native function call(functionName, jsonString, arg2);"
         "      return call(functionName, jsonString, arg2);"
         "    }"
         "  };"
         "  CefWebInstance.register = function(functionName, callback) {"
         "    native function register(functionName, callback);"
         "    return register(functionName, callback);"
         "  };"
         "})();";
}

namespace {

// CefWebInstance.call and CefWebInstance.register as the script defines them,
// over the extension's native functions.
class InstanceMethods : public CefV8Handler {
 public:
  explicit InstanceMethods(CefRefPtr<CefV8Handler> native)
      : call_(CefV8Value::CreateFunction("call", native)), register_(CefV8Value::CreateFunction("register", native)) {}

  bool Execute(const CefString& name, CefRefPtr<CefV8Value>, const CefV8ValueList& arguments,
               CefRefPtr<CefV8Value>& retval, CefString& exception) override {
    auto arg = [&](size_t i) { return i < arguments.size() ? arguments[i] : CefV8Value::CreateUndefined(); };
    CefRefPtr<CefV8Value> native;
    CefV8ValueList args;
    if (name == CefString("call")) {
      native = call_;
      if (arg(1)->IsFunction()) {
        args = {arg(0), arg(1)};
      } else {
        auto context = CefV8Context::GetCurrentContext();
        auto json = context ? context->GetGlobal()->GetValue("JSON") : nullptr;
        auto stringify = json ? json->GetValue("stringify") : nullptr;
        CefRefPtr<CefV8Value> text = stringify ? stringify->ExecuteFunction(nullptr, {arg(1)}) : nullptr;
        if (!text) {
          if (stringify && stringify->HasException()) exception = stringify->GetException()->GetMessage();
          return true;
        }
        args = {arg(0), text, arg(2)};
      }
    } else {
      native = register_;
      args = {arg(0), arg(1)};
    }
    retval = native->ExecuteFunction(nullptr, args);
    if (!retval && native->HasException()) exception = native->GetException()->GetMessage();
    return true;
  }

 private:
  CefRefPtr<CefV8Value> call_;
  CefRefPtr<CefV8Value> register_;
};

}  // namespace

void InstallExtension(CefRefPtr<CefV8Context> context, CefRefPtr<CefV8Handler> native) {
  auto global = context->GetGlobal();
  auto instance = global->GetValue("CefWebInstance");
  if (!instance || !instance->IsObject()) {
    instance = CefV8Value::CreateObject();
    global->SetValue("CefWebInstance", instance);
  }
  auto methods = std::make_shared<InstanceMethods>(native);
  instance->SetValue("call", CefV8Value::CreateFunction("call", methods));
  instance->SetValue("register", CefV8Value::CreateFunction("register", methods));
}

}  // namespace Webpane
