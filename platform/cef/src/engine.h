// Inner state of the engine stand-in: the running engine, its browsers,
// frames and script contexts.
#pragma once

#include <atomic>
#include <map>
#include <mutex>

#include "cef/app.h"
#include "fetch.h"
#include "task_thread.h"

namespace zu::cef {

class BrowserImpl;
class FrameImpl;

struct Extension {
  CefString name;
  CefString code;
  CefRefPtr<CefV8Handler> handler;
  CefExtensionInstaller installer;
};

class Engine {
 public:
  // The running engine, or null.
  static std::shared_ptr<Engine> Current();
  static void SetCurrent(std::shared_ptr<Engine> engine);

  CefRefPtr<CefRenderProcessHandler> RenderHandler() { return app ? app->GetRenderProcessHandler() : nullptr; }

  // Creates a browser and starts its first load; UI thread only.
  CefRefPtr<BrowserImpl> CreateBrowserOnUi(const CefWindowInfo& info, CefRefPtr<CefClient> client,
                                           const std::string& url);
  CefRefPtr<BrowserImpl> FindBrowser(int id);
  CefRefPtr<BrowserImpl> FindBrowserByWindow(HWND hwnd);
  void RemoveBrowser(int id);
  std::vector<CefRefPtr<BrowserImpl>> Browsers();

  TaskThread ui{TaskThread::Kind::WindowLoop};
  TaskThread renderer{TaskThread::Kind::Plain};
  CefRefPtr<CefApp> app;
  CefSettings settings;
  CookieJar cookies;

  // Renderer thread only.
  std::vector<Extension> extensions;
  bool registeringExtensions = false;

 private:
  std::mutex mutex_;
  std::map<int, CefRefPtr<BrowserImpl>> browsers_;
  int nextBrowserId_ = 1;
};

// A script context of one frame's document.
class ContextImpl : public CefV8Context {
 public:
  ContextImpl(std::weak_ptr<BrowserImpl> browser, std::weak_ptr<FrameImpl> frame);
  CefRefPtr<CefBrowser> GetBrowser() override;
  CefRefPtr<CefFrame> GetFrame() override;
  CefRefPtr<CefV8Value> GetGlobal() override { return global_; }
  bool IsValid() override { return valid_; }
  bool Enter() override;
  bool Exit() override;
  void Invalidate() { valid_ = false; }

 private:
  std::weak_ptr<BrowserImpl> browser_;
  std::weak_ptr<FrameImpl> frame_;
  CefRefPtr<CefV8Value> global_;
  bool valid_ = true;
};

class FrameImpl : public CefFrame, public std::enable_shared_from_this<FrameImpl> {
 public:
  FrameImpl(std::weak_ptr<BrowserImpl> browser, int64_t id, std::weak_ptr<FrameImpl> parent, std::string name);

  bool IsValid() override;
  bool IsMain() override { return !hasParent_; }
  int64_t GetIdentifier() override { return id_; }
  CefString GetName() override { return name_; }
  CefString GetURL() override;
  CefRefPtr<CefFrame> GetParent() override { return parent_.lock(); }
  CefRefPtr<CefBrowser> GetBrowser() override;
  void LoadURL(const CefString& url) override;
  void ExecuteJavaScript(const CefString& code, const CefString& scriptUrl, int startLine) override;
  void GetText(CefRefPtr<CefStringVisitor> visitor) override;
  void GetSource(CefRefPtr<CefStringVisitor> visitor) override;
  CefRefPtr<CefV8Context> GetV8Context() override;
  void SendProcessMessage(CefProcessId target, CefRefPtr<CefProcessMessage> message) override;

  // UI thread.
  void NavigateOnUi(const std::string& url);
  // Cancels a load in flight; reportAbort tells the client it was aborted.
  void StopOnUi(bool reportAbort);
  bool Loading();
  void Detach();
  std::vector<std::string> Scripts();
  std::string Source();

  // Renderer thread.
  void ReplaceContext(bool makeNew);

 private:
  void OnFetched(uint64_t generation, const FetchResult& result);
  void Commit(uint64_t generation, const FetchResult& result, bool failed);
  void AfterCommit(uint64_t generation, const FetchResult& result, bool failed);

  std::weak_ptr<BrowserImpl> browser_;
  const int64_t id_;
  std::weak_ptr<FrameImpl> parent_;
  const bool hasParent_;
  const std::string name_;

  std::mutex mutex_;
  std::string url_;
  std::string source_;
  std::string pendingUrl_;
  bool loading_ = false;
  bool valid_ = true;
  uint64_t generation_ = 0;
  std::shared_ptr<std::atomic<bool>> cancel_;
  std::vector<std::string> scripts_;

  std::vector<CefRefPtr<FrameImpl>> children_;  // UI thread
  CefRefPtr<ContextImpl> context_;              // renderer thread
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
  BrowserImpl(int id, CefRefPtr<CefClient> client);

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
  CefRefPtr<FrameImpl> MainFrame();
  CefRefPtr<FrameImpl> NewFrame(std::weak_ptr<FrameImpl> parent, const std::string& name);
  void RemoveFrame(int64_t id);
  void SetWindow(HWND hwnd);
  HWND Window();
  bool Closed();

  // UI thread.
  void Init(const CefRefPtr<BrowserImpl>& self);
  void UpdateLoadingState();
  void CloseOnUi();
  void FinishCloseOnUi();
  CefRefPtr<BrowserImpl> devtools;

 private:
  const int id_;
  CefRefPtr<CefClient> client_;
  CefRefPtr<HostImpl> host_;
  std::mutex mutex_;
  CefRefPtr<FrameImpl> main_;
  std::map<int64_t, CefRefPtr<FrameImpl>> frames_;
  int64_t nextFrame_ = 1;
  HWND hwnd_ = nullptr;
  bool closing_ = false;
  bool closed_ = false;
  bool loadingReported_ = false;
};

// Records kept for tests across engine restarts.
struct Record {
  std::mutex mutex;
  CefSettings settings;
  std::vector<std::pair<CefString, CefString>> switches;
  int quitRequests = 0;
};
Record& Records();

}  // namespace zu::cef
