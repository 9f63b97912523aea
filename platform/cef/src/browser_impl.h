// Browsers of the client's process: a web view in a toolkit window shown
// inside the client's window at the place of a layer child window, and frame
// proxies for the frames the renderer side speaks for.
#pragma once

#include <webkit2/webkit2.h>

#include <map>
#include <mutex>
#include <optional>

#include "cef/client.h"
#include "embed.h"
#include "messages.h"

namespace zu::cef {

class BrowserImpl;

class FrameImpl : public CefFrame, public std::enable_shared_from_this<FrameImpl> {
 public:
  FrameImpl(std::weak_ptr<BrowserImpl> browser, int64_t id, bool main)
      : browser_(std::move(browser)), id_(id), main_(main) {}

  bool IsValid() override;
  bool IsMain() override { return main_; }
  int64_t GetIdentifier() override;
  CefString GetName() override { return {}; }
  CefString GetURL() override;
  CefRefPtr<CefFrame> GetParent() override { return nullptr; }
  CefRefPtr<CefBrowser> GetBrowser() override;
  void LoadURL(const CefString& url) override;
  void ExecuteJavaScript(const CefString& code, const CefString& scriptUrl, int startLine) override;
  void GetText(CefRefPtr<CefStringVisitor> visitor) override;
  void GetSource(CefRefPtr<CefStringVisitor> visitor) override;
  CefRefPtr<CefV8Context> GetV8Context() override { return nullptr; }
  void SendProcessMessage(CefProcessId target, CefRefPtr<CefProcessMessage> message) override;

  void Update(int64_t id, const std::string& url);
  void Invalidate();

 private:
  void Evaluate(const std::string& script, const char* world, CefRefPtr<CefStringVisitor> visitor);

  std::weak_ptr<BrowserImpl> browser_;
  std::mutex mutex_;
  int64_t id_;
  const bool main_;
  std::string url_;
  bool valid_ = true;
};

class HostImpl : public CefBrowserHost {
 public:
  explicit HostImpl(std::weak_ptr<BrowserImpl> browser) : browser_(std::move(browser)) {}
  CefRefPtr<CefBrowser> GetBrowser() override;
  HWND GetWindowHandle() override;
  void CloseBrowser(bool forceClose) override;
  void ShowDevTools(const CefWindowInfo& windowInfo, CefRefPtr<CefClient> client, const CefBrowserSettings& settings,
                    const CefPoint& inspectElementAt) override;
  bool HasDevTools() override;

 private:
  std::weak_ptr<BrowserImpl> browser_;
};

class BrowserImpl : public CefBrowser, public std::enable_shared_from_this<BrowserImpl> {
 public:
  BrowserImpl(CefRefPtr<CefClient> client) : client_(std::move(client)) {}
  ~BrowserImpl() override;

  int GetIdentifier() override { return id_; }
  CefRefPtr<CefBrowserHost> GetHost() override { return host_; }
  CefRefPtr<CefFrame> GetMainFrame() override;
  CefRefPtr<CefFrame> GetFrame(int64_t identifier) override;
  std::vector<int64_t> GetFrameIdentifiers() override;
  bool IsLoading() override;
  void StopLoad() override;
  void Reload() override;
  bool IsSame(CefRefPtr<CefBrowser> that) override { return that.get() == this; }

  CefRefPtr<CefClient> Client() const { return client_; }
  HWND Window();
  bool Closed();
  std::string Url();

  // UI thread.
  bool CreateOnUi(WebKitWebContext* context, const CefWindowInfo& info);
  void Navigate(const std::string& url);
  void Send(const FrameRef& frame, CefRefPtr<CefProcessMessage> message);
  void Evaluate(const std::string& script, const char* world, std::function<void(std::string)> done);
  void CloseOnUi();
  // The layer window is going away: takes the view out of the client's window
  // at once, then closes.
  void FinishCloseOnUi();
  std::vector<CefMenuModel::Item> BuildContextMenu();
  bool RunContextMenuCommand(int commandId);
  void ShowInspector(const std::wstring& title);
  bool InspectorShown();
  Embedding& embedding() { return embedding_; }
  // Layer window thread: where the window is now, relative to its top-level
  // window; `shown` when told by a visibility change still under way.
  void PlaceFromWindow(HWND hwnd, std::optional<bool> shown = std::nullopt);

 private:
  static void OnLoadChanged(WebKitWebView* view, WebKitLoadEvent event, gpointer self);
  static gboolean OnLoadFailed(WebKitWebView* view, WebKitLoadEvent event, gchar* uri, GError* error, gpointer self);
  static gboolean OnLoadFailedTls(WebKitWebView* view, gchar* uri, GTlsCertificate* certificate, GTlsCertificateFlags,
                                  gpointer self);
  static gboolean OnDecidePolicy(WebKitWebView* view, WebKitPolicyDecision* decision, WebKitPolicyDecisionType type,
                                 gpointer self);
  static GtkWidget* OnCreate(WebKitWebView* view, WebKitNavigationAction* action, gpointer self);
  static gboolean OnUserMessage(WebKitWebView* view, WebKitUserMessage* message, gpointer self);
  static gboolean OnContextMenu(WebKitWebView* view, WebKitContextMenu* menu, GdkEvent*, WebKitHitTestResult*,
                                gpointer self);
  static void OnTitle(GObject*, GParamSpec*, gpointer self);
  static gboolean OnButtonPress(GtkWidget*, GdkEventButton* event, gpointer self);
  static void OnProcessGone(WebKitWebView*, WebKitWebProcessTerminationReason, gpointer self);
  static void OnWindowDestroyed(GtkWidget*, gpointer self);
  void ReportLoadError(int code, const std::string& text, const std::string& url);
  void SetLoading(bool loading);
  CefRefPtr<FrameImpl> FrameFor(const FrameRef& ref);

  int id_ = 0;
  CefRefPtr<CefClient> client_;
  CefRefPtr<HostImpl> host_;
  CefRefPtr<FrameImpl> main_;
  Embedding embedding_;

  std::mutex mutex_;
  std::map<int64_t, CefRefPtr<FrameImpl>> frames_;
  HWND hwnd_ = nullptr;
  bool closed_ = false;
  bool loading_ = false;
  std::string url_;

  // UI thread.
  WebKitWebView* view_ = nullptr;
  // The renderer's message being handled: the first message back to its frame goes as its reply.
  WebKitUserMessage* answering_ = nullptr;
  FrameRef answeringFrame_;
  bool closing_ = false;
  bool failed_ = false;         // the current load reported its error
  bool abortReported_ = false;  // a load replaced by another was reported aborted
  bool inspectorWanted_ = false;
  std::wstring inspectorTitle_;

  friend class Engine;
};

}  // namespace zu::cef
