// Engine start and shut-down, threads, command line and cookies.
#include "engine.h"

#include <dlfcn.h>
#include <unistd.h>

#include <filesystem>
#include <future>

#include "browser_impl.h"
#include "renderer.h"
#include "sandbox.h"
#include "win/paths.h"
#include "win/window.h"

#ifndef ZU_CEF_EXTENSION_DIR
#define ZU_CEF_EXTENSION_DIR ""
#endif

namespace zu::cef {
namespace {

// Guards only the gEngine pointer, not the engine behind it; the engine's map of browsers has its
// own mutex.
std::mutex gEngineMutex;
std::shared_ptr<Engine> gEngine;

constexpr wchar_t kBrowserWindowClass[] = L"ZuEngineBrowserWindow";

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
// The engine's web processes are not instrumented, so an instrumented extension cannot load there:
// these builds show pages without the renderer side.
constexpr bool kRendererExtension = false;
#else
constexpr bool kRendererExtension = true;
#endif
constexpr char kExtensionFolderName[] = "webpane-extension";

// Switches are stored and looked up without their leading dashes, so "--lang", "-lang" and "lang"
// are one key. A name that is empty or all dashes gives an empty string.
std::string NormalizeSwitch(const CefString& name) {
  std::string s = name.ToString();
  const size_t start = s.find_first_not_of('-');
  return start == std::string::npos ? std::string() : s.substr(start);
}

// The paths in the settings pass through here before the file system, WebKit or GLib sees them.
std::filesystem::path NativePath(const std::string& path) { return zu::win::paths::ToLinux(path); }

// Asks the dynamic loader which module the address was loaded from and returns that module's
// folder, or an empty path when the loader does not know it.
std::filesystem::path ModuleFolderOf(const void* symbol) {
  Dl_info info{};
  if (dladdr(symbol, &info) == 0 || !info.dli_fname) return {};
  return std::filesystem::path(info.dli_fname).parent_path();
}

// Runs on the window thread. Default handling comes first and its result is returned in every
// case, so the browser only follows what happens to its window. While a window is being made, and
// once CefShutdown has cleared the engine, no browser is found and the message gets default
// handling alone.
LRESULT BrowserWndProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  const LRESULT result = DefWindowProcW(hwnd, msg, wParam, lParam);
  auto engine = Engine::Current();
  auto browser = engine ? engine->FindBrowserByWindow(hwnd) : nullptr;
  if (!browser) return result;
  if (msg == WM_WINDOWPOSCHANGED) {
    browser->PlaceFromWindow(hwnd);
  } else if (msg == WM_SHOWWINDOW) {
    // Told before the window's style changes.
    browser->PlaceFromWindow(hwnd, wParam != FALSE);
  } else if (msg == WM_DESTROY) {
    // The client's window may go right after this one: the view leaves it first.
    std::promise<void> done;
    auto future = done.get_future();
    if (engine->ui.Post([browser, &done] {
          browser->FinishCloseOnUi();
          done.set_value();
        }))
      future.wait_for(std::chrono::seconds(3));
  }
  return result;
}

}  // namespace

// Made on first use and kept for the life of the process, so its contents outlast any one engine.
// Hold the record's mutex while touching its fields.
Record& Records() {
  static Record record;
  return record;
}

bool RendererExtensionLoads() { return kRendererExtension; }

// Uses this function's own address to find the module: for a module at /opt/app/lib.so the folder
// tried first is /opt/app/webpane-extension. The error_code overload does not throw, and a failed
// check counts as no folder there.
std::string ExtensionFolder() {
  const auto beside = ModuleFolderOf(reinterpret_cast<const void*>(&ExtensionFolder)) / kExtensionFolderName;
  std::error_code ec;
  if (std::filesystem::is_directory(beside, ec)) return beside.string();
  return ZU_CEF_EXTENSION_DIR;
}

// Hands out a shared reference, so a caller can go on using the engine object even if CefShutdown
// clears the global pointer meanwhile.
std::shared_ptr<Engine> Engine::Current() {
  std::lock_guard lock(gEngineMutex);
  return gEngine;
}

// CefShutdown passes null here while holding its own reference, so the engine is not destroyed
// under the lock.
void Engine::SetCurrent(std::shared_ptr<Engine> engine) {
  std::lock_guard lock(gEngineMutex);
  gEngine = std::move(engine);
}

void Engine::CreateWebContext() {
  WebKitWebsiteDataManager* data = nullptr;
  // Without a cache folder the website data stays in memory, and the cookie file below is not set
  // up either.
  if (settings.cache_path.empty()) {
    data = webkit_website_data_manager_new_ephemeral();
  } else {
    const auto root = NativePath(settings.cache_path.ToString());
    // The property list is variadic and must end with nullptr. Data and cache get separate folders
    // under the same root.
    data = webkit_website_data_manager_new("base-data-directory", (root / "data").c_str(), "base-cache-directory",
                                           (root / "cache").c_str(), nullptr);
  }
  context = webkit_web_context_new_with_website_data_manager(data);
  if (!settings.cache_path.empty()) {
    const auto cookies = NativePath(settings.cache_path.ToString()) / "cookies.sqlite";
    webkit_cookie_manager_set_persistent_storage(webkit_website_data_manager_get_cookie_manager(data), cookies.c_str(),
                                                 WEBKIT_COOKIE_PERSISTENT_STORAGE_SQLITE);
  }
  // The context holds its own reference to the data manager, so the one from its creation is given
  // up here. The cookie manager belongs to the data manager and is not released separately.
  g_object_unref(data);
  if (kRendererExtension) webkit_web_context_set_web_extensions_directory(context, ExtensionFolder().c_str());
  std::string whyNot;
  // The sandbox choice and its extra paths must be settled before the context starts its first web
  // process, which is why they belong here and not in browser creation.
  sandboxed = SandboxUsable(&whyNot);
  if (!sandboxed) fprintf(stderr, "engine: web processes run without their sandbox: %s\n", whyNot.c_str());
  webkit_web_context_set_sandbox_enabled(context, sandboxed);
  if (sandboxed) {
    // The extension's own libraries, beside the layer's.
    webkit_web_context_add_path_to_sandbox(context, ExtensionFolder().c_str(), TRUE);
    // IsWindow serves only as an address inside the window layer, to find the folder that library
    // was loaded from. TRUE makes the path read-only in the sandbox.
    const auto layer = ModuleFolderOf(reinterpret_cast<const void*>(&IsWindow));
    if (!layer.empty()) webkit_web_context_add_path_to_sandbox(context, layer.c_str(), TRUE);
  }
  if (!settings.trusted_ca_file.empty()) {
    GError* error = nullptr;
    // A file that cannot be loaded is reported and leaves trustedCa null; the engine still starts.
    trustedCa = g_tls_file_database_new(NativePath(settings.trusted_ca_file.ToString()).c_str(), &error);
    if (!trustedCa) {
      fprintf(stderr, "engine: the trusted authority file is not usable: %s\n", error ? error->message : "?");
      if (error) g_error_free(error);
    }
  }
  const std::string languages = settings.accept_language_list.ToString();
  if (!languages.empty()) {
    const char* list[] = {languages.c_str(), nullptr};
    webkit_web_context_set_preferred_languages(context, list);
  }
}

CefRefPtr<BrowserImpl> Engine::FindBrowser(int id) {
  std::lock_guard lock(mutex_);
  auto it = browsers_.find(id);
  return it == browsers_.end() ? nullptr : it->second;
}

// Searches all browsers, since the map is keyed by identifier. Window() is called with mutex_
// held, so it must not call back into the Engine methods that take this non-recursive mutex.
CefRefPtr<BrowserImpl> Engine::FindBrowserByWindow(HWND hwnd) {
  std::lock_guard lock(mutex_);
  for (auto& [id, b] : browsers_)
    if (b->Window() == hwnd) return b;
  return nullptr;
}

void Engine::RemoveBrowser(int id) {
  std::lock_guard lock(mutex_);
  browsers_.erase(id);
}

// Returns a copy, so callers can close browsers while looping: RemoveBrowser may then change the
// map without breaking the loop or waiting on a held lock.
std::vector<CefRefPtr<BrowserImpl>> Engine::Browsers() {
  std::lock_guard lock(mutex_);
  std::vector<CefRefPtr<BrowserImpl>> out;
  for (auto& [id, b] : browsers_) out.push_back(b);
  return out;
}

// Order matters here: the window exists before the browser is set up on it, the browser is in the
// map before the client hears of it, and the first load comes last. A failure before the map step
// returns null with no entry added.
CefRefPtr<BrowserImpl> Engine::CreateBrowserOnUi(const CefWindowInfo& info, CefRefPtr<CefClient> client,
                                                 const std::string& url) {
  // There is no context when the engine started without a display, or once shut-down has released
  // it.
  if (!context) return nullptr;
  auto browser = std::make_shared<BrowserImpl>(client);
  // The layer's window is made on the thread that owns the browsers' windows.
  HWND hwnd = nullptr;
  if (info.parent_window) {
    std::promise<HWND> made;
    auto future = made.get_future();
    // The task may capture by reference because this function waits for its result below. Do not
    // hold mutex_ across that wait: creating the window sends messages to BrowserWndProc on the
    // window thread, which takes mutex_ to look for the browser.
    windows.Post([&info, &made] {
      made.set_value(CreateWindowExW(info.ex_style, kBrowserWindowClass, info.window_name.ToWString().c_str(),
                                     info.style, info.x, info.y, info.width, info.height, info.parent_window, nullptr,
                                     nullptr, nullptr));
    });
    hwnd = future.get();
    if (!hwnd) return nullptr;  // the parent went away meanwhile
  }
  {
    std::lock_guard lock(browser->mutex_);
    browser->hwnd_ = hwnd;
  }
  if (!browser->CreateOnUi(context, info)) return nullptr;
  {
    std::lock_guard lock(mutex_);
    browsers_[browser->GetIdentifier()] = browser;
  }
  // Messages sent while the window was being made found no browser in the map, so its placement is
  // applied once by hand.
  if (hwnd) browser->PlaceFromWindow(hwnd);
  // The client is told before Navigate, so it knows the browser by the time the first load starts.
  if (auto life = client ? client->GetLifeSpanHandler() : nullptr) life->OnAfterCreated(browser);
  browser->Navigate(url);
  return browser;
}

}  // namespace zu::cef

using zu::cef::Engine;

// Any id other than TID_RENDERER is answered for the engine's single UI thread. Without an engine
// the answer is false.
bool CefCurrentlyOn(CefThreadId thread) {
  if (thread == TID_RENDERER) return zu::cef::renderer::IsRendererThread();
  auto engine = Engine::Current();
  return engine && engine->ui.IsCurrent();
}

// Uses the same mapping as CefCurrentlyOn: tasks for ids other than TID_RENDERER all go to the UI
// thread. False means the task was not accepted.
bool CefPostTask(CefThreadId thread, CefTask task) {
  if (!task) return false;
  if (thread == TID_RENDERER) return zu::cef::renderer::PostToRenderer(std::move(task));
  auto engine = Engine::Current();
  return engine && engine->ui.Post(std::move(task));
}

void CefCommandLine::AppendSwitch(const CefString& name) { AppendSwitchWithValue(name, CefString()); }

// Setting a switch again replaces its value in place, so each key appears once and keeps its first
// position. A name with nothing but dashes is ignored.
void CefCommandLine::AppendSwitchWithValue(const CefString& name, const CefString& value) {
  const std::string key = zu::cef::NormalizeSwitch(name);
  if (key.empty()) return;
  for (auto& s : switches_)
    if (s.first.ToString() == key) {
      s.second = value;
      return;
    }
  switches_.emplace_back(key, value);
}

bool CefCommandLine::HasSwitch(const CefString& name) const {
  const std::string key = zu::cef::NormalizeSwitch(name);
  for (const auto& s : switches_)
    if (s.first.ToString() == key) return true;
  return false;
}

// An absent switch and one without a value both give an empty string; HasSwitch tells them apart.
CefString CefCommandLine::GetSwitchValue(const CefString& name) const {
  const std::string key = zu::cef::NormalizeSwitch(name);
  for (const auto& s : switches_)
    if (s.first.ToString() == key) return s.second;
  return {};
}

bool CefSchemeRegistrar::AddCustomScheme(const CefString& schemeName, int) {
  if (schemeName.empty()) return false;
  schemes_.push_back(schemeName);
  return true;
}

// In CEF a negative result tells the client that it is the main process and should carry on with
// CefInitialize. WebKit starts its web processes itself, so the client's program has no helper
// role to run.
int CefExecuteProcess(const CefMainArgs&, CefRefPtr<CefApp>, void*) { return -1; }

// Refuses when an engine is already running or when called in a renderer process. Success means
// the threads were started; the web context is made later on the UI thread, and
// OnContextInitialized reports that step.
bool CefInitialize(const CefMainArgs&, const CefSettings& settings, CefRefPtr<CefApp> application, void*) {
  if (Engine::Current() || zu::cef::renderer::IsRenderer()) return false;
  if (!settings.cache_path.empty()) {
    std::error_code ec;
    // A folder that already exists is not an error. This runs before any thread starts, so a
    // failure leaves nothing to undo.
    std::filesystem::create_directories(zu::cef::NativePath(settings.cache_path.ToString()), ec);
    if (ec) return false;
  }
  auto engine = std::make_shared<Engine>();
  engine->app = application;
  engine->settings = settings;
  auto commandLine = std::make_shared<CefCommandLine>();
  CefSchemeRegistrar registrar;
  // The client's callbacks run on the calling thread, before the engine is published or its
  // threads exist, so Engine::Current() is still null inside them.
  if (application) {
    application->OnBeforeCommandLineProcessing(CefString(), commandLine);
    application->OnRegisterCustomSchemes(&registrar);
  }
  {
    auto& record = zu::cef::Records();
    std::lock_guard lock(record.mutex);
    record.settings = settings;
    record.switches = commandLine->GetSwitches();
  }
  engine->windows.Start();
  // The class is registered on the thread that will create the windows, and posted before any
  // browser can ask for one.
  engine->windows.Post([] {
    WNDCLASSEXW wc{};
    wc.lpfnWndProc = &zu::cef::BrowserWndProc;
    wc.lpszClassName = zu::cef::kBrowserWindowClass;
    RegisterClassExW(&wc);
  });
  const bool display = engine->ui.Start();
  // Published before the UI task below, because OnContextInitialized may call functions such as
  // CefPostTask that look the engine up.
  Engine::SetCurrent(engine);
  // The toolkit ends the process when its display goes away under it, which happens at exit when the
  // display's server is a child of this process: the engine stops before what started earlier.
  static const bool stopsAtExit = std::atexit([] { CefShutdown(); }) == 0;
  (void)stopsAtExit;
  engine->ui.Post([engine, display] {
    // Without a display the engine runs but makes no browser.
    if (display) engine->CreateWebContext();
    if (auto handler = engine->app ? engine->app->GetBrowserProcessHandler() : nullptr) handler->OnContextInitialized();
  });
  return true;
}

// Does nothing without an engine, so the call made at exit is harmless after an explicit one. It
// also returns at once on the engine's own two threads, which it would otherwise have to wait for
// and stop from within.
void CefShutdown() {
  auto engine = Engine::Current();
  if (!engine || engine->ui.IsCurrent() || engine->windows.IsCurrent()) return;
  engine->ui.Post([engine] {
    for (auto& browser : engine->Browsers()) browser->CloseOnUi();
  });
  // Gives the browsers time to close by themselves: 500 rounds of 10 ms, about 5 seconds at most.
  for (int i = 0; i < 500 && !engine->Browsers().empty(); ++i) usleep(10000);
  // From here on BrowserWndProc finds no engine, so late window messages no longer reach the
  // browsers.
  Engine::SetCurrent(nullptr);
  // Browsers that outlasted the wait are finished first, since they were made on the context that
  // is released next.
  engine->ui.Post([engine] {
    for (auto& browser : engine->Browsers()) browser->FinishCloseOnUi();
    if (engine->context) g_object_unref(engine->context);
    engine->context = nullptr;
    if (engine->trustedCa) g_object_unref(engine->trustedCa);
    engine->trustedCa = nullptr;
  });
  // The UI thread stops first because its tasks can be waiting for the window thread, as
  // CreateBrowserOnUi does.
  engine->ui.Stop();
  engine->windows.Stop();
}

// Only counts the request; the engine's threads keep running until CefShutdown.
void CefQuitMessageLoop() {
  auto& record = zu::cef::Records();
  std::lock_guard lock(record.mutex);
  ++record.quitRequests;
}

CefRefPtr<CefRequestContext> CefRequestContext::GetGlobalContext() {
  static auto context = std::make_shared<CefRequestContext>();
  return context;
}

// The callback runs on the caller's thread before this returns. Each call makes a new manager, but
// the list of schemes lives in the engine, so all managers share it.
CefRefPtr<CefCookieManager> CefCookieManager::GetGlobalManager(CefRefPtr<CefCompletionCallback> callback) {
  if (!Engine::Current()) return nullptr;
  if (callback) callback->OnComplete();
  return std::make_shared<CefCookieManager>();
}

// Replaces the whole list. The defaults come first and repeats are dropped: with the defaults on,
// "https" and "app" give http, https, ws, wss, app.
bool CefCookieManager::SetSupportedSchemes(const std::vector<CefString>& schemes, bool includeDefaults,
                                           CefRefPtr<CefCompletionCallback> callback) {
  auto engine = Engine::Current();
  if (!engine) return false;
  std::vector<std::string> list;
  if (includeDefaults) list = {"http", "https", "ws", "wss"};
  for (const auto& s : schemes)
    if (std::find(list.begin(), list.end(), s.ToString()) == list.end()) list.push_back(s.ToString());
  engine->ui.Post([engine, list] { engine->cookieSchemes = list; });
  if (callback) callback->OnComplete();
  return true;
}

std::vector<CefString> CefCookieManager::SupportedSchemes() const {
  std::vector<CefString> out;
  // Read on the UI thread, where the list is kept.
  auto engine = Engine::Current();
  if (!engine) return out;
  // On the UI thread the list is read directly, as posting to that thread and waiting there would
  // never finish.
  if (engine->ui.IsCurrent()) {
    for (const auto& s : engine->cookieSchemes) out.emplace_back(s);
    return out;
  }
  std::promise<std::vector<std::string>> got;
  auto future = got.get_future();
  // The wait below keeps the promise alive for the task. If the task is refused, an empty list is
  // returned rather than waiting for a value that cannot come.
  if (!engine->ui.Post([engine, &got] { got.set_value(engine->cookieSchemes); })) return out;
  for (const auto& s : future.get()) out.emplace_back(s);
  return out;
}

bool CefCookieManager::IsSchemeSupported(const std::string& scheme) const {
  for (const auto& s : SupportedSchemes())
    if (s.ToString() == scheme) return true;
  return false;
}
