// Engine start and shut-down, threads, command line, cookies and extensions.
#include "engine.h"

#include <filesystem>

#include "win/paths.h"
#include "win/window.h"

namespace zu::cef {
namespace {

std::mutex gEngineMutex;
std::shared_ptr<Engine> gEngine;

std::string NormalizeSwitch(const CefString& name) {
  std::string s = name.ToString();
  const size_t start = s.find_first_not_of('-');
  return start == std::string::npos ? std::string() : s.substr(start);
}

std::filesystem::path NativePath(const std::string& path) { return zu::win::paths::ToLinux(path); }

}  // namespace

Record& Records() {
  static Record record;
  return record;
}

std::shared_ptr<Engine> Engine::Current() {
  std::lock_guard lock(gEngineMutex);
  return gEngine;
}

void Engine::SetCurrent(std::shared_ptr<Engine> engine) {
  std::lock_guard lock(gEngineMutex);
  gEngine = std::move(engine);
}

CefRefPtr<BrowserImpl> Engine::FindBrowser(int id) {
  std::lock_guard lock(mutex_);
  auto it = browsers_.find(id);
  return it == browsers_.end() ? nullptr : it->second;
}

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

std::vector<CefRefPtr<BrowserImpl>> Engine::Browsers() {
  std::lock_guard lock(mutex_);
  std::vector<CefRefPtr<BrowserImpl>> out;
  for (auto& [id, b] : browsers_) out.push_back(b);
  return out;
}

CefRefPtr<BrowserImpl> Engine::CreateBrowserOnUi(const CefWindowInfo& info, CefRefPtr<CefClient> client,
                                                 const std::string& url) {
  int id;
  {
    std::lock_guard lock(mutex_);
    id = nextBrowserId_++;
  }
  auto browser = std::make_shared<BrowserImpl>(id, client);
  browser->Init(browser);
  HWND hwnd = CreateWindowExW(info.ex_style, L"ZuEngineBrowserWindow", info.window_name.ToWString().c_str(), info.style,
                              info.x, info.y, info.width, info.height, info.parent_window, nullptr, nullptr, nullptr);
  if (!hwnd) return nullptr;  // the parent went away meanwhile
  browser->SetWindow(hwnd);
  {
    std::lock_guard lock(mutex_);
    browsers_[id] = browser;
  }
  renderer.Post([self = Current(), browser] {
    if (auto handler = self->RenderHandler()) handler->OnBrowserCreated(browser, nullptr);
  });
  if (auto life = client ? client->GetLifeSpanHandler() : nullptr) life->OnAfterCreated(browser);
  browser->MainFrame()->NavigateOnUi(url);
  return browser;
}

}  // namespace zu::cef

using zu::cef::Engine;

bool CefCurrentlyOn(CefThreadId thread) {
  auto engine = Engine::Current();
  if (!engine) return false;
  return thread == TID_UI ? engine->ui.IsCurrent() : engine->renderer.IsCurrent();
}

bool CefPostTask(CefThreadId thread, CefTask task) {
  auto engine = Engine::Current();
  if (!engine || !task) return false;
  return thread == TID_UI ? engine->ui.Post(std::move(task)) : engine->renderer.Post(std::move(task));
}

void CefCommandLine::AppendSwitch(const CefString& name) { AppendSwitchWithValue(name, CefString()); }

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

int CefExecuteProcess(const CefMainArgs&, CefRefPtr<CefApp>, void*) { return -1; }

namespace {

LRESULT BrowserWndProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  if (msg == WM_DESTROY) {
    // Destroyed from outside (its parent went away): the browser closes too.
    if (auto engine = Engine::Current())
      if (auto browser = engine->FindBrowserByWindow(hwnd)) engine->ui.Post([browser] { browser->FinishCloseOnUi(); });
  }
  return DefWindowProcW(hwnd, msg, wParam, lParam);
}

}  // namespace

bool CefInitialize(const CefMainArgs&, const CefSettings& settings, CefRefPtr<CefApp> application, void*) {
  if (Engine::Current()) return false;
  if (!settings.cache_path.empty()) {
    std::error_code ec;
    std::filesystem::create_directories(zu::cef::NativePath(settings.cache_path.ToString()), ec);
    if (ec) return false;
  }
  auto engine = std::make_shared<Engine>();
  engine->app = application;
  engine->settings = settings;
  auto commandLine = std::make_shared<CefCommandLine>();
  CefSchemeRegistrar registrar;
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
  engine->ui.Start();
  engine->renderer.Start();
  engine->ui.Post([] {
    WNDCLASSEXW wc{};
    wc.lpfnWndProc = &BrowserWndProc;
    wc.lpszClassName = L"ZuEngineBrowserWindow";
    RegisterClassExW(&wc);
  });
  Engine::SetCurrent(engine);
  engine->ui.Post([engine] {
    if (auto handler = engine->app ? engine->app->GetBrowserProcessHandler() : nullptr) handler->OnContextInitialized();
  });
  engine->renderer.Post([engine] {
    if (auto handler = engine->RenderHandler()) {
      engine->registeringExtensions = true;
      handler->OnWebKitInitialized();
      engine->registeringExtensions = false;
    }
  });
  return true;
}

void CefShutdown() {
  auto engine = Engine::Current();
  if (!engine || engine->ui.IsCurrent() || engine->renderer.IsCurrent()) return;
  engine->ui.Post([engine] {
    for (auto& browser : engine->Browsers()) browser->CloseOnUi();
  });
  zu::cef::WaitForNoWork(5000);
  Engine::SetCurrent(nullptr);
  engine->ui.Stop();
  engine->renderer.Stop();
}

void CefQuitMessageLoop() {
  auto& record = zu::cef::Records();
  std::lock_guard lock(record.mutex);
  ++record.quitRequests;
}

bool CefRegisterExtension(const CefString& extensionName, const CefString& javascriptCode,
                          CefRefPtr<CefV8Handler> handler, CefExtensionInstaller installer) {
  auto engine = Engine::Current();
  if (!engine || !engine->renderer.IsCurrent() || !engine->registeringExtensions || extensionName.empty()) return false;
  for (const auto& e : engine->extensions)
    if (e.name == extensionName) return false;
  engine->extensions.push_back({extensionName, javascriptCode, std::move(handler), std::move(installer)});
  return true;
}

CefRefPtr<CefRequestContext> CefRequestContext::GetGlobalContext() {
  static auto context = std::make_shared<CefRequestContext>();
  return context;
}

CefRefPtr<CefCookieManager> CefCookieManager::GetGlobalManager(CefRefPtr<CefCompletionCallback> callback) {
  if (!Engine::Current()) return nullptr;
  if (callback) callback->OnComplete();
  return std::make_shared<CefCookieManager>();
}

bool CefCookieManager::SetSupportedSchemes(const std::vector<CefString>& schemes, bool includeDefaults,
                                           CefRefPtr<CefCompletionCallback> callback) {
  auto engine = Engine::Current();
  if (!engine) return false;
  std::vector<std::string> list;
  if (includeDefaults) list = {"http", "https", "ws", "wss"};
  for (const auto& s : schemes)
    if (std::find(list.begin(), list.end(), s.ToString()) == list.end()) list.push_back(s.ToString());
  engine->cookies.SetSchemes(std::move(list));
  if (callback) callback->OnComplete();
  return true;
}

std::vector<CefString> CefCookieManager::SupportedSchemes() const {
  std::vector<CefString> out;
  if (auto engine = Engine::Current())
    for (const auto& s : engine->cookies.Schemes()) out.emplace_back(s);
  return out;
}

bool CefCookieManager::IsSchemeSupported(const std::string& scheme) const {
  auto engine = Engine::Current();
  return engine && engine->cookies.Supports(scheme);
}
