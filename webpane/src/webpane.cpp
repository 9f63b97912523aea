// The library's exports.
#include "webpane/webpane.h"

#include "bridge_callbacks.h"
#include "browser_manager.h"
#include "client_app.h"
#include "settings.h"
#include "win/window.h"

namespace Webpane {
namespace {

// WS_TABSTOP shares its bit with WS_MAXIMIZEBOX; the layer names only the latter.
constexpr DWORD kTabStop = 0x00010000L;
constexpr wchar_t kCefVersion[] = L"89.0.18+gb36241d+chromium-89.0.4389.114";
constexpr wchar_t kWebpaneVersion[] = L"1.1.3";

// Null both before a handler exists and for an id the handler does not know, so callers need a
// single check.
CefRefPtr<CefBrowser> Find(int id) {
  auto handler = BrowserManager::Get().Handler();
  return handler ? handler->FindBrowser(id) : nullptr;
}

}  // namespace

int Initialize(const std::wstring& dataFolder, bool) {
  auto app = std::make_shared<ClientApp>();
  if (!app) return -1;
  CefMainArgs args(GetModuleHandleW(nullptr));
  // In CEF a result of zero or more means this process was started as a helper and has finished
  // its work; the browser process gets a negative value and goes on.
  if (CefExecuteProcess(args, app, nullptr) >= 0) return -1;

  CefSettings settings;
  settings.no_sandbox = true;
  // The engine runs its UI thread itself, so the host does not drive CEF's message loop and its
  // callbacks arrive on a thread other than the host's.
  settings.multi_threaded_message_loop = true;
  settings.windowless_rendering_enabled = false;
  settings.log_severity = LOGSEVERITY_DISABLE;
  settings.locale = "zh-CN";
  settings.accept_language_list = "zh-CN";
  if (!dataFolder.empty()) {
    settings.cache_path = dataFolder + L"\\CefLocalStorage";
    settings.log_file = dataFolder + L"\\cef.log";
  }
  settings.trusted_ca_file = ReadTrustedCaFile(dataFolder);
  // The origin list is in place before the engine starts, so no page can load ahead of it. With an
  // empty data folder this is the default list.
  BrowserManager::Get().Origins().SetAllowed(ReadAllowedOrigins(dataFolder));
  return CefInitialize(args, settings, app, nullptr) ? 0 : -1;
}

void UnInitialize() { CefShutdown(); }

bool IsAllowedOrigin(const std::string& url) { return BrowserManager::Get().Origins().Allows(url); }

// Only starts the creation: true means the engine accepted the request, and the new browser's id
// comes later through the browser id callback. The lock keeps two callers from creating the
// handler or the bridge at the same time.
bool LoadCef(HWND parent, const std::wstring& url, const RECT& placement, bool devToolsEntry) {
  if (!parent) return false;
  auto& manager = BrowserManager::Get();
  std::lock_guard lock(manager.LoadLock());
  auto handler = manager.EnsureHandler(devToolsEntry);
  if (!handler) return false;
  CefWindowInfo info;
  info.style = WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN | WS_CLIPSIBLINGS | kTabStop;
  info.parent_window = parent;
  info.x = placement.left;
  info.y = placement.top;
  // RECT holds edges, while the engine wants a size: {10, 20, 310, 220} gives 300 by 200 at (10,
  // 20).
  info.width = placement.right - placement.left;
  info.height = placement.bottom - placement.top;
  CefBrowserSettings browserSettings;
  browserSettings.remote_fonts = STATE_DISABLED;
  browserSettings.application_cache = STATE_DISABLED;
  if (!CefBrowserHost::CreateBrowser(info, handler, url, browserSettings, nullptr,
                                     CefRequestContext::GetGlobalContext()))
    return false;
  manager.EnsureBridge();
  return true;
}

// Loads the given address into an existing browser, whatever page it shows now. A load still
// running is stopped first and is reported to the host as aborted. True means the new load was
// started, not that it succeeded.
bool ReloadCef(int browserId, const std::wstring& url) {
  if (url.empty() || !BrowserManager::Get().Handler()) return false;
  auto browser = Find(browserId);
  if (!browser) return false;
  if (browser->IsLoading()) browser->StopLoad();
  auto frame = browser->GetMainFrame();
  if (!frame) return false;
  frame->LoadURL(url);
  return true;
}

bool RegisterCppFunc(int browserId, const std::wstring& name) {
  if (browserId < 0 || name.empty()) return false;
  auto& manager = BrowserManager::Get();
  auto bridge = manager.Bridge();
  if (!manager.Handler() || !bridge) return false;
  auto browser = Find(browserId);
  if (!browser) return false;
  // The false keeps the first registration, so registering the same name again returns false.
  return bridge->RegisterCppFunction(name, browser, false);
}

// The call goes to the main frame only. True does not mean the page has such a function: a name
// the page never registered still gives true, and the failure follows through the error callback.
bool CallJSFunction(int browserId, const std::wstring& name, const std::wstring& params) {
  if (browserId < 0 || name.empty()) return false;
  auto& manager = BrowserManager::Get();
  auto bridge = manager.Bridge();
  if (!manager.Handler() || !bridge) return false;
  auto browser = Find(browserId);
  auto frame = browser ? browser->GetMainFrame() : nullptr;
  if (!frame) return false;
  return bridge->CallJSFunction(name, params, frame);
}

bool RunJs(int browserId, const std::wstring& script) {
  if (browserId < 0 || script.empty()) return false;
  auto& manager = BrowserManager::Get();
  if (!manager.Handler() || !manager.Bridge()) return false;
  auto browser = Find(browserId);
  auto frame = browser ? browser->GetMainFrame() : nullptr;
  if (!frame) return false;
  // The script is given the frame's own address as its source, so script errors are reported
  // against the page. Its result is not returned to the host.
  frame->ExecuteJavaScript(script, frame->GetURL(), 0);
  return true;
}

void CloseBrowserByID(int browserId, bool force) {
  if (auto handler = BrowserManager::Get().Handler()) handler->CloseBrowser(browserId, force);
}

void CloseAllBrowsers(bool force) {
  if (auto handler = BrowserManager::Get().Handler()) handler->CloseAllBrowsers(force);
}

void MoveBrowserWindow(int browserId, const RECT& placement) {
  auto browser = Find(browserId);
  if (!browser) return;
  // The placement is edges again, turned into the width and height MoveWindow takes.
  MoveWindow(browser->GetHost()->GetWindowHandle(), placement.left, placement.top, placement.right - placement.left,
             placement.bottom - placement.top, TRUE);
}

bool ShowBrowserWindow(int browserId, bool show) {
  auto browser = Find(browserId);
  HWND hwnd = browser ? browser->GetHost()->GetWindowHandle() : nullptr;
  if (!hwnd) return false;
  ShowWindow(hwnd, show ? SW_SHOWNORMAL : SW_HIDE);
  return true;
}

bool OpenDevTools(int browserId, const std::wstring& title) {
  auto handler = BrowserManager::Get().Handler();
  auto browser = handler ? handler->FindBrowser(browserId) : nullptr;
  if (!browser) return false;
  handler->ShowDevTools(browser, title);
  return true;
}

// Each of these setters stores one callback for the whole process, not one for each browser; the
// window or browser id in the callback's arguments tells browsers apart.
void RegCallBkFunForJsCallCppBk(const JsCallCppCallback& callback) { BridgeCallbacks::Get().jsCallCpp.Set(callback); }
void RegCallBkFunForCppCallJsBk(const CppCallJsCallback& callback) { BridgeCallbacks::Get().cppCallJs.Set(callback); }
void RegCallBkFunForErrorInfo(const ErrorInfoCallback& callback) { BridgeCallbacks::Get().errorInfo.Set(callback); }
void RegCallBkFunForBrowserId(const BrowserIdCallback& callback) { BridgeCallbacks::Get().browserId.Set(callback); }

// Set before the first browser too: its first load is not missed.
void SetOnLoadEndCallBK(const LoadEndCallback& callback) { BrowserManager::Get().SetLoadEndCallback(callback); }
void SetOnLoadStartCallBK(const LoadStartCallback& callback) { BrowserManager::Get().SetLoadStartCallback(callback); }
void SetOnBeforeBrowserCallBK(const BeforePopupCallback& callback) {
  BrowserManager::Get().SetBeforePopupCallback(callback);
}
void SetOnGetFocusCallBK(const GetFocusCallback& callback) { BrowserManager::Get().SetGetFocusCallback(callback); }

// The text comes later through the callback, which the visitor carries along with the frame and
// the id. When there is no handler, bridge, browser or frame the callback is not called at all, so
// a caller must not wait for it without a limit.
void GetText(int browserId, const GetTextCallback& callback) {
  auto& manager = BrowserManager::Get();
  if (!manager.Handler() || !manager.Bridge()) return;
  auto browser = Find(browserId);
  auto frame = browser ? browser->GetMainFrame() : nullptr;
  if (!frame) return;
  frame->GetText(std::make_shared<Visitor>(frame, callback, browserId));
}

std::wstring GetCefVersion() { return kCefVersion; }
std::wstring GetWebpaneVersion() { return kWebpaneVersion; }

}  // namespace Webpane
