// Engine start and shut-down, the application object and its process
// handlers, the command line and the cookie manager.
//
// The renderer side runs in the engine's web processes, which load it as a
// web-process extension from the folder "webpane-extension" beside the module
// holding the engine; that extension starts it with CefStartRenderer and an
// application object of its own. TID_RENDERER is the web process's main thread.
#pragma once

#include "cef/client.h"

class CefCommandLine {
 public:
  // Switch names are kept without their leading dashes; a switch given again
  // keeps its later value.
  void AppendSwitch(const CefString& name);
  void AppendSwitchWithValue(const CefString& name, const CefString& value);
  bool HasSwitch(const CefString& name) const;
  CefString GetSwitchValue(const CefString& name) const;
  std::vector<std::pair<CefString, CefString>> GetSwitches() const { return switches_; }

 private:
  std::vector<std::pair<CefString, CefString>> switches_;
};

class CefSchemeRegistrar {
 public:
  bool AddCustomScheme(const CefString& schemeName, int options);
  std::vector<CefString> Schemes() const { return schemes_; }

 private:
  std::vector<CefString> schemes_;
};

class CefDOMNode {
 public:
  explicit CefDOMNode(bool editable) : editable_(editable) {}
  bool IsEditable() const { return editable_; }

 private:
  bool editable_;
};

class CefBrowserProcessHandler {
 public:
  virtual ~CefBrowserProcessHandler() = default;
  virtual void OnContextInitialized() {}
};

// Renderer-side handler; its callbacks run on TID_RENDERER.
class CefRenderProcessHandler {
 public:
  virtual ~CefRenderProcessHandler() = default;
  virtual void OnWebKitInitialized() {}
  virtual void OnBrowserCreated(CefRefPtr<CefBrowser> browser, CefRefPtr<CefDictionaryValue> extraInfo) {
    (void)browser, (void)extraInfo;
  }
  virtual void OnBrowserDestroyed(CefRefPtr<CefBrowser> browser) { (void)browser; }
  virtual CefRefPtr<CefLoadHandler> GetLoadHandler() { return nullptr; }
  virtual void OnContextCreated(CefRefPtr<CefBrowser> browser, CefRefPtr<CefFrame> frame,
                                CefRefPtr<CefV8Context> context) {
    (void)browser, (void)frame, (void)context;
  }
  virtual void OnContextReleased(CefRefPtr<CefBrowser> browser, CefRefPtr<CefFrame> frame,
                                 CefRefPtr<CefV8Context> context) {
    (void)browser, (void)frame, (void)context;
  }
  virtual void OnFocusedNodeChanged(CefRefPtr<CefBrowser> browser, CefRefPtr<CefFrame> frame,
                                    CefRefPtr<CefDOMNode> node) {
    (void)browser, (void)frame, (void)node;
  }
  virtual bool OnProcessMessageReceived(CefRefPtr<CefBrowser> browser, CefRefPtr<CefFrame> frame,
                                        CefProcessId sourceProcess, CefRefPtr<CefProcessMessage> message) {
    (void)browser, (void)frame, (void)sourceProcess, (void)message;
    return false;
  }
};

class CefResourceBundleHandler;

class CefApp {
 public:
  virtual ~CefApp() = default;
  virtual void OnBeforeCommandLineProcessing(const CefString& processType, CefRefPtr<CefCommandLine> commandLine) {
    (void)processType, (void)commandLine;
  }
  virtual void OnRegisterCustomSchemes(CefSchemeRegistrar* registrar) { (void)registrar; }
  virtual CefRefPtr<CefResourceBundleHandler> GetResourceBundleHandler() { return nullptr; }
  virtual CefRefPtr<CefBrowserProcessHandler> GetBrowserProcessHandler() { return nullptr; }
  virtual CefRefPtr<CefRenderProcessHandler> GetRenderProcessHandler() { return nullptr; }
};

struct CefMainArgs {
  CefMainArgs() = default;
  explicit CefMainArgs(HINSTANCE instance) : instance(instance) {}
  HINSTANCE instance = nullptr;
};

enum CefLogSeverity {
  LOGSEVERITY_DEFAULT = 0,
  LOGSEVERITY_VERBOSE = 1,
  LOGSEVERITY_INFO = 2,
  LOGSEVERITY_WARNING = 3,
  LOGSEVERITY_ERROR = 4,
  LOGSEVERITY_FATAL = 5,
  LOGSEVERITY_DISABLE = 99,
};

struct CefSettings {
  bool no_sandbox = false;
  CefString browser_subprocess_path;
  bool multi_threaded_message_loop = false;
  bool windowless_rendering_enabled = false;
  CefString cache_path;
  CefString log_file;
  CefLogSeverity log_severity = LOGSEVERITY_DEFAULT;
  CefString locale;
  CefString accept_language_list;
  // A certificate authority file trusted for pages besides the system's (a
  // deployment's own service); verification stays on either way.
  CefString trusted_ca_file;
};

// Runs a sub-process's work and returns its exit code; -1 in the browser
// process. The engine's sub-processes are its own programs, so a program that
// calls this is always the browser process: it returns -1.
int CefExecuteProcess(const CefMainArgs& args, CefRefPtr<CefApp> application, void* windowsSandboxInfo);
// Inside a web process, from the extension's entry point: starts the renderer
// side with the application object (its render-process handler).
void CefStartRenderer(void* webExtension, CefRefPtr<CefApp> application);
// Starts the engine's UI thread. False when already running or when the
// settings cannot be honoured (cache folder not creatable). Without a display
// the engine runs but creates no browser.
bool CefInitialize(const CefMainArgs& args, const CefSettings& settings, CefRefPtr<CefApp> application,
                   void* windowsSandboxInfo);
// Closes every remaining browser and stops the engine's threads.
void CefShutdown();
// With the multi-threaded message loop the engine owns its UI thread and
// ignores the request; it is counted for tests.
void CefQuitMessageLoop();

class CefCompletionCallback {
 public:
  virtual ~CefCompletionCallback() = default;
  virtual void OnComplete() = 0;
};

// Cookies of the global request context, kept under the cache folder.
class CefCookieManager {
 public:
  static CefRefPtr<CefCookieManager> GetGlobalManager(CefRefPtr<CefCompletionCallback> callback);
  bool SetSupportedSchemes(const std::vector<CefString>& schemes, bool includeDefaults,
                           CefRefPtr<CefCompletionCallback> callback);
  std::vector<CefString> SupportedSchemes() const;
  bool IsSchemeSupported(const std::string& scheme) const;
};
