// The browser bridge: embeds web pages in the client's windows and carries
// calls between page scripts and the client.
//
// Call Initialize first thing in the process, then LoadCef per browser; the
// BrowserId callback reports the new browser's id, after which the functions
// taking an id work. Every callback runs on the engine's UI thread, never on
// the caller's: hand the work over to your own UI thread and do not block.
// Arguments of callbacks are valid only during the call.
#pragma once

#include <functional>
#include <string>

#include "win/types.h"

#define WEBPANE_API __attribute__((visibility("default")))

namespace Webpane {

enum ENCEFErrorType {
  CEF_ERROR_JS_FUNCTION_NOT_REGISTERED = 1,   // page function not registered
  CEF_ERROR_CPP_FUNCTION_NOT_REGISTERED = 2,  // host function not registered (or caller not allowed)
};

// Page script called a registered host function: (parent, the calling page's browser, name, parameters as
// JSON, result). The browser id tells apart pages of one parent that register the same names.
using JsCallCppCallback = std::function<void(HWND parent, int browserId, const std::wstring& name,
                                             const std::wstring& params, std::wstring& result)>;
// A page function called through CallJSFunction returned an object: (parent, name, result as JSON).
using CppCallJsCallback = std::function<void(HWND parent, const std::wstring& name, const std::wstring& result)>;
using ErrorInfoCallback = std::function<void(HWND parent, ENCEFErrorType type, const std::wstring& message)>;
using BrowserIdCallback = std::function<void(HWND parent, int browserId)>;
// Texts of the two load callbacks are UTF-8.
using LoadEndCallback = std::function<void(int code, const std::string& url, const std::string& text)>;
using LoadStartCallback = std::function<void(const std::string& url)>;
using BeforePopupCallback = std::function<void(const std::wstring& targetUrl)>;
using GetFocusCallback = std::function<void()>;
using GetTextCallback = std::function<void(const std::wstring& url, const std::wstring& text, int browserId)>;

// 0 when the engine started; -1 in an engine sub-process or on failure.
WEBPANE_API int Initialize(const std::wstring& dataFolder, bool flag);
WEBPANE_API void UnInitialize();

// Requests a child browser of parent at the rectangle; true when accepted.
WEBPANE_API bool LoadCef(HWND parent, const std::wstring& url, const RECT& placement, bool devToolsEntry);
WEBPANE_API bool ReloadCef(int browserId, const std::wstring& url);
WEBPANE_API bool RegisterCppFunc(int browserId, const std::wstring& name);
WEBPANE_API bool CallJSFunction(int browserId, const std::wstring& name, const std::wstring& params);
WEBPANE_API bool RunJs(int browserId, const std::wstring& script);
WEBPANE_API void CloseBrowserByID(int browserId, bool force);
WEBPANE_API void CloseAllBrowsers(bool force);
WEBPANE_API void MoveBrowserWindow(int browserId, const RECT& placement);
WEBPANE_API bool ShowBrowserWindow(int browserId, bool show);
WEBPANE_API bool OpenDevTools(int browserId, const std::wstring& title);

WEBPANE_API void RegCallBkFunForJsCallCppBk(const JsCallCppCallback& callback);
WEBPANE_API void RegCallBkFunForCppCallJsBk(const CppCallJsCallback& callback);
WEBPANE_API void RegCallBkFunForErrorInfo(const ErrorInfoCallback& callback);
WEBPANE_API void RegCallBkFunForBrowserId(const BrowserIdCallback& callback);

// These may be set at any time; set before the first LoadCef, they see its first load.
WEBPANE_API void SetOnLoadEndCallBK(const LoadEndCallback& callback);
WEBPANE_API void SetOnLoadStartCallBK(const LoadStartCallback& callback);
WEBPANE_API void SetOnBeforeBrowserCallBK(const BeforePopupCallback& callback);
WEBPANE_API void SetOnGetFocusCallBK(const GetFocusCallback& callback);

WEBPANE_API void GetText(int browserId, const GetTextCallback& callback);

// True when the address is a page of an allowed origin (the list host functions are offered to).
WEBPANE_API bool IsAllowedOrigin(const std::string& url);

WEBPANE_API std::wstring GetCefVersion();
WEBPANE_API std::wstring GetWebpaneVersion();

}  // namespace Webpane
