/*
 * Serves the two native functions behind the page's CefWebInstance object and supplies the script
 * that defines it. A page calls a CefWebInstance method, the script shapes the arguments and calls
 * the native function, and Execute is entered with that function's name. Execute checks the
 * argument types and hands the work to the shared bridge; text left in exception is what the page
 * catches.
 */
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
    // The short form, name and callback, keeps "{}" as its parameters; the long form takes the
    // middle argument as JSON text. A call with only a name arrives with undefined in the other
    // places and is refused.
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
      // The false asks the bridge not to replace, so a second registration of a name fails and
      // throws in the page.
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

}  // namespace Webpane
