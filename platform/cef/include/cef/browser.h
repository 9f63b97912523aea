// Browsers, their hosts and frames. Every method may be called from any
// thread; work that belongs to the engine's UI thread is queued there.
#pragma once

#include "cef/values.h"
#include "cef/v8.h"
#include "win/types.h"

class CefBrowserHost;
class CefClient;
class CefFrame;

class CefStringVisitor {
 public:
  virtual ~CefStringVisitor() = default;
  virtual void Visit(const CefString& string) = 0;
};

enum CefState { STATE_DEFAULT = 0, STATE_ENABLED, STATE_DISABLED };

struct CefBrowserSettings {
  CefState remote_fonts = STATE_DEFAULT;
  CefState application_cache = STATE_DEFAULT;
  CefState javascript = STATE_DEFAULT;
};

// Where a browser window goes: a child of parent_window, or a top-level
// window when parent_window is null.
struct CefWindowInfo {
  DWORD ex_style = 0;
  DWORD style = 0;
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
  HWND parent_window = nullptr;
  CefString window_name;
};

class CefRequestContext {
 public:
  static CefRefPtr<CefRequestContext> GetGlobalContext();
};

class CefFrame {
 public:
  virtual ~CefFrame() = default;
  virtual bool IsValid() = 0;
  virtual bool IsMain() = 0;
  virtual int64_t GetIdentifier() = 0;
  virtual CefString GetName() = 0;
  virtual CefString GetURL() = 0;
  virtual CefRefPtr<CefFrame> GetParent() = 0;
  virtual CefRefPtr<CefBrowser> GetBrowser() = 0;
  // Navigates the frame: http, https, data and about:blank addresses (never
  // the machine's files).
  virtual void LoadURL(const CefString& url) = 0;
  // Runs the script in the frame's document. In the client's process only the
  // main frame's document is reached.
  virtual void ExecuteJavaScript(const CefString& code, const CefString& scriptUrl, int startLine) = 0;
  // The document's text as the page shows it, or its source, given to the
  // visitor later on the UI thread (the renderer thread in a web process).
  virtual void GetText(CefRefPtr<CefStringVisitor> visitor) = 0;
  virtual void GetSource(CefRefPtr<CefStringVisitor> visitor) = 0;
  // Only on the renderer thread: the frame's current script context.
  virtual CefRefPtr<CefV8Context> GetV8Context() = 0;
  // From the UI thread to PID_RENDERER, from the renderer thread to PID_BROWSER.
  virtual void SendProcessMessage(CefProcessId target, CefRefPtr<CefProcessMessage> message) = 0;
};

class CefBrowser {
 public:
  virtual ~CefBrowser() = default;
  virtual int GetIdentifier() = 0;
  virtual CefRefPtr<CefBrowserHost> GetHost() = 0;
  virtual CefRefPtr<CefFrame> GetMainFrame() = 0;
  virtual CefRefPtr<CefFrame> GetFrame(int64_t identifier) = 0;
  virtual std::vector<int64_t> GetFrameIdentifiers() = 0;
  virtual bool IsLoading() = 0;
  virtual void StopLoad() = 0;
  virtual void Reload() = 0;
  virtual bool IsSame(CefRefPtr<CefBrowser> that) = 0;
};

class CefBrowserHost {
 public:
  // Starts creating a browser; it exists when the client's OnAfterCreated
  // runs on the UI thread. False when the engine is not running or the
  // parent given is not a window.
  static bool CreateBrowser(const CefWindowInfo& windowInfo, CefRefPtr<CefClient> client, const CefString& url,
                            const CefBrowserSettings& settings, CefRefPtr<CefDictionaryValue> extraInfo,
                            CefRefPtr<CefRequestContext> requestContext);

  virtual ~CefBrowserHost() = default;
  virtual CefRefPtr<CefBrowser> GetBrowser() = 0;
  virtual HWND GetWindowHandle() = 0;
  // Asks the client's DoClose, then destroys the window and reports
  // OnBeforeClose. This engine runs no unload handlers, so force changes nothing.
  virtual void CloseBrowser(bool forceClose) = 0;
  // Opens the engine's inspector for the page in a window of its own, titled
  // with the window name given; the client is not used.
  virtual void ShowDevTools(const CefWindowInfo& windowInfo, CefRefPtr<CefClient> client,
                            const CefBrowserSettings& settings, const CefPoint& inspectElementAt) = 0;
  virtual bool HasDevTools() = 0;
};
