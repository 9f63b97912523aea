// The engine client shared by every browser of the process: keeps the browser
// list, reports window, load and pop-up events to the host, builds the context
// menu, opens DevTools and dispatches the renderer's bridge messages.
#pragma once

#include <list>
#include <mutex>

#include "cef/cef.h"
#include "webpane/webpane.h"

namespace Webpane {

inline constexpr int kShowDevToolsCommand = 26501;
inline constexpr char kShowDevToolsLabel[] = "&Show DevTools";
inline constexpr wchar_t kDevToolsTitle[] = L"cef_devtools";

class BrowserHandler : public CefClient,
                       public CefLifeSpanHandler,
                       public CefDisplayHandler,
                       public CefContextMenuHandler,
                       public CefLoadHandler,
                       public CefRequestHandler,
                       public CefFocusHandler,
                       public std::enable_shared_from_this<BrowserHandler> {
 public:
  explicit BrowserHandler(bool devToolsEntry) : devToolsEntry_(devToolsEntry) {}

  // CefClient
  CefRefPtr<CefContextMenuHandler> GetContextMenuHandler() override { return shared_from_this(); }
  CefRefPtr<CefDisplayHandler> GetDisplayHandler() override { return shared_from_this(); }
  CefRefPtr<CefLifeSpanHandler> GetLifeSpanHandler() override { return shared_from_this(); }
  CefRefPtr<CefLoadHandler> GetLoadHandler() override { return shared_from_this(); }
  CefRefPtr<CefRequestHandler> GetRequestHandler() override { return shared_from_this(); }
  bool OnProcessMessageReceived(CefRefPtr<CefBrowser> browser, CefRefPtr<CefFrame> frame, CefProcessId sourceProcess,
                                CefRefPtr<CefProcessMessage> message) override;

  // CefLifeSpanHandler
  bool OnBeforePopup(CefRefPtr<CefBrowser> browser, CefRefPtr<CefFrame> frame, const CefString& targetUrl,
                     const CefString& targetFrameName, CefWindowOpenDisposition targetDisposition,
                     bool userGesture) override;
  void OnAfterCreated(CefRefPtr<CefBrowser> browser) override;
  bool DoClose(CefRefPtr<CefBrowser> browser) override;
  void OnBeforeClose(CefRefPtr<CefBrowser> browser) override;

  // CefContextMenuHandler
  void OnBeforeContextMenu(CefRefPtr<CefBrowser> browser, CefRefPtr<CefFrame> frame,
                           CefRefPtr<CefContextMenuParams> params, CefRefPtr<CefMenuModel> model) override;
  bool OnContextMenuCommand(CefRefPtr<CefBrowser> browser, CefRefPtr<CefFrame> frame,
                            CefRefPtr<CefContextMenuParams> params, int commandId, int eventFlags) override;

  // CefLoadHandler
  void OnLoadStart(CefRefPtr<CefBrowser> browser, CefRefPtr<CefFrame> frame, CefTransitionType transitionType) override;
  void OnLoadEnd(CefRefPtr<CefBrowser> browser, CefRefPtr<CefFrame> frame, int httpStatusCode) override;
  void OnLoadError(CefRefPtr<CefBrowser> browser, CefRefPtr<CefFrame> frame, CefErrorCode errorCode,
                   const CefString& errorText, const CefString& failedUrl) override;

  // CefFocusHandler: never reached, the client returns no focus handler.
  void OnGotFocus(CefRefPtr<CefBrowser> browser) override;

  // Used by the exports.
  CefRefPtr<CefBrowser> FindBrowser(int id);
  bool HasBrowser(int id) { return FindBrowser(id) != nullptr; }
  void CloseBrowser(int id, bool force);
  void CloseAllBrowsers(bool force);
  void ShowDevTools(CefRefPtr<CefBrowser> browser, const std::wstring& title);
  bool Closed();
  bool EditableFocus();

  void SetLoadEndCallback(const LoadEndCallback& fn);
  void SetLoadStartCallback(const LoadStartCallback& fn);
  void SetBeforePopupCallback(const BeforePopupCallback& fn);
  void SetGetFocusCallback(const GetFocusCallback& fn);

 private:
  void CloseOnUi(int id, bool all, bool force);

  const bool devToolsEntry_;
  std::mutex listMutex_;  // the browser list is read from the host's thread too
  std::list<CefRefPtr<CefBrowser>> browsers_;
  std::mutex devToolsMutex_;
  std::mutex closedMutex_;
  bool closed_ = false;
  std::mutex closeMutex_;
  std::mutex callbackMutex_;
  bool editableFocus_ = false;
  LoadEndCallback loadEnd_;
  LoadStartCallback loadStart_;
  BeforePopupCallback beforePopup_;
  GetFocusCallback getFocus_;
};

// Hands a frame's text to the host's callback.
class Visitor : public CefStringVisitor {
 public:
  Visitor(CefRefPtr<CefFrame> frame, GetTextCallback callback, int browserId)
      : frame_(std::move(frame)), callback_(std::move(callback)), browserId_(browserId) {}
  void Visit(const CefString& text) override;

 private:
  CefRefPtr<CefFrame> frame_;
  GetTextCallback callback_;
  int browserId_;
};

// The page shown in place of one that failed to load, as a data address.
std::string ErrorPageUrl(const std::string& failedUrl, const std::string& errorText, int errorCode);

}  // namespace Webpane
