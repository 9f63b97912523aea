// Inner state of the engine in the client's process: the running engine, its
// web context and its browsers.
#pragma once

#include <webkit2/webkit2.h>

#include <map>
#include <mutex>

#include "cef/app.h"
#include "task_thread.h"
#include "ui_thread.h"

namespace zu::cef {

class BrowserImpl;

class Engine {
 public:
  // The running engine, or null.
  static std::shared_ptr<Engine> Current();
  static void SetCurrent(std::shared_ptr<Engine> engine);

  // UI thread: makes the web context the browsers share (cookies and caches
  // under the settings' cache folder, the renderer extension, the sandbox).
  void CreateWebContext();

  // Creates a browser and starts its first load; UI thread only. Null when the
  // parent window went away meanwhile.
  CefRefPtr<BrowserImpl> CreateBrowserOnUi(const CefWindowInfo& info, CefRefPtr<CefClient> client,
                                           const std::string& url);
  CefRefPtr<BrowserImpl> FindBrowser(int id);
  CefRefPtr<BrowserImpl> FindBrowserByWindow(HWND hwnd);
  void RemoveBrowser(int id);
  std::vector<CefRefPtr<BrowserImpl>> Browsers();

  UiThread ui;
  // Owns the layer's windows of the browsers, so calls on them from any thread
  // are answered while the UI thread runs the toolkit.
  TaskThread windows{TaskThread::Kind::WindowLoop};
  CefRefPtr<CefApp> app;
  CefSettings settings;
  WebKitWebContext* context = nullptr;  // UI thread
  bool sandboxed = false;
  GTlsDatabase* trustedCa = nullptr;  // UI thread; the settings' extra authority
  std::vector<std::string> cookieSchemes;

 private:
  std::mutex mutex_;
  std::map<int, CefRefPtr<BrowserImpl>> browsers_;
};

// Records kept for tests across engine restarts.
struct Record {
  std::mutex mutex;
  CefSettings settings;
  std::vector<std::pair<CefString, CefString>> switches;
  int quitRequests = 0;
};
Record& Records();

// The folder of the renderer extension: beside the module holding this
// engine, else the build tree's.
std::string ExtensionFolder();
// False in the sanitizer builds, whose extension the engine's web processes cannot load.
bool RendererExtensionLoads();

}  // namespace zu::cef
