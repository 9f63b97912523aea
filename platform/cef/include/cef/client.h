// The browser-side client and its handlers. Every callback runs on the
// engine's UI thread. A getter that returns null leaves the engine's default.
#pragma once

#include "cef/browser.h"

// Gives a client its way to observe and steer a browser: CefClient hands out handlers, and the
// engine calls them as a page loads, changes its title, asks for a menu or closes. Each default
// body does nothing or answers false, so a client overrides just what it cares about. BrowserImpl
// asks the getter again at each event and tests the result for null, so a handler is optional. A
// load that succeeds runs from OnLoadingStateChange(true) through OnAddressChange, OnLoadStart and
// OnLoadEnd to OnLoadingStateChange(false); one that fails gets OnLoadError in place of OnLoadEnd.
enum CefWindowOpenDisposition {
  WOD_UNKNOWN = 0,
  WOD_CURRENT_TAB,
  WOD_SINGLETON_TAB,
  WOD_NEW_FOREGROUND_TAB,
  WOD_NEW_BACKGROUND_TAB,
  WOD_NEW_POPUP,
  WOD_NEW_WINDOW,
  WOD_SAVE_TO_DISK,
  WOD_OFF_THE_RECORD,
  WOD_IGNORE_ACTION,
};

// BrowserImpl passes TT_EXPLICIT for each load it reports, so a handler cannot tell a link or a
// reload by this value.
enum CefTransitionType { TT_LINK = 0, TT_EXPLICIT = 1, TT_RELOAD = 8 };

// Network error codes reported to OnLoadError.
enum CefErrorCode {
  ERR_NONE = 0,
  ERR_FAILED = -2,
  // Also sent by BrowserImpl::Navigate for a running load that a new navigation replaces, so it
  // does not always mean that a page failed.
  ERR_ABORTED = -3,
  ERR_INVALID_ARGUMENT = -4,
  ERR_TIMED_OUT = -7,
  ERR_CONNECTION_CLOSED = -100,
  ERR_CONNECTION_RESET = -101,
  ERR_CONNECTION_REFUSED = -102,
  ERR_NAME_NOT_RESOLVED = -105,
  ERR_SSL_PROTOCOL_ERROR = -107,
  ERR_ADDRESS_UNREACHABLE = -109,
  ERR_CERT_COMMON_NAME_INVALID = -200,
  ERR_CERT_AUTHORITY_INVALID = -202,
  ERR_INVALID_URL = -300,
  ERR_UNKNOWN_URL_SCHEME = -302,
  ERR_TOO_MANY_REDIRECTS = -310,
  ERR_EMPTY_RESPONSE = -324,
};

// BrowserImpl hands the menu callbacks a default-constructed object, so a handler reads position
// 0, 0 and an empty page_url.
class CefContextMenuParams {
 public:
  int x = 0;
  int y = 0;
  CefString page_url;
};

// Filled by OnBeforeContextMenu and then read back by the engine; entries appear in the order they
// were added.
class CefMenuModel {
 public:
  struct Item {
    int command_id;
    CefString label;
  };
  bool Clear() {
    items_.clear();
    return true;
  }
  bool AddItem(int commandId, const CefString& label) {
    items_.push_back({commandId, label});
    return true;
  }
  // A separator is an item with a negative id. The engine draws any item below 0 as a separator,
  // so real commands need ids from 0 up.
  bool AddSeparator() { return AddItem(-1, ""); }
  size_t GetCount() const { return items_.size(); }
  // The reference lives no longer than the model; BuildContextMenu copies the list before it lets
  // its model go.
  const std::vector<Item>& Items() const { return items_; }

 private:
  std::vector<Item> items_;
};

class CefLifeSpanHandler {
 public:
  virtual ~CefLifeSpanHandler() = default;
  // True cancels the pop-up. This engine opens no windows for pages, so a
  // pop-up let through is not shown either.
  virtual bool OnBeforePopup(CefRefPtr<CefBrowser> browser, CefRefPtr<CefFrame> frame, const CefString& targetUrl,
                             const CefString& targetFrameName, CefWindowOpenDisposition targetDisposition,
                             bool userGesture) {
    (void)browser, (void)frame, (void)targetUrl, (void)targetFrameName, (void)targetDisposition, (void)userGesture;
    return false;
  }
  virtual void OnAfterCreated(CefRefPtr<CefBrowser> browser) { (void)browser; }
  // False lets the engine destroy the browser window.
  virtual bool DoClose(CefRefPtr<CefBrowser> browser) {
    (void)browser;
    // Answering true leaves the browser fully working, because the close has not been marked as
    // begun; a later close request asks again.
    return false;
  }
  // Runs once per browser, after its view is gone. GetMainFrame already returns null here, while
  // the host still gives the window handle.
  virtual void OnBeforeClose(CefRefPtr<CefBrowser> browser) { (void)browser; }
};

class CefContextMenuHandler {
 public:
  virtual ~CefContextMenuHandler() = default;
  virtual void OnBeforeContextMenu(CefRefPtr<CefBrowser> browser, CefRefPtr<CefFrame> frame,
                                   CefRefPtr<CefContextMenuParams> params, CefRefPtr<CefMenuModel> model) {
    (void)browser, (void)frame, (void)params, (void)model;
  }
  // A choice made in the shown menu ignores the answer, and eventFlags is passed as 0.
  virtual bool OnContextMenuCommand(CefRefPtr<CefBrowser> browser, CefRefPtr<CefFrame> frame,
                                    CefRefPtr<CefContextMenuParams> params, int commandId, int eventFlags) {
    (void)browser, (void)frame, (void)params, (void)commandId, (void)eventFlags;
    return false;
  }
};

class CefLoadHandler {
 public:
  virtual ~CefLoadHandler() = default;
  // Sent only when the loading state really changes; BrowserImpl passes false for both history
  // flags.
  virtual void OnLoadingStateChange(CefRefPtr<CefBrowser> browser, bool isLoading, bool canGoBack, bool canGoForward) {
    (void)browser, (void)isLoading, (void)canGoBack, (void)canGoForward;
  }
  // Sent when the document is committed, not when the request starts, so the frame already has its
  // new address.
  virtual void OnLoadStart(CefRefPtr<CefBrowser> browser, CefRefPtr<CefFrame> frame, CefTransitionType transitionType) {
    (void)browser, (void)frame, (void)transitionType;
  }
  // Not sent for a failed load. The status is 200 when the response carries none.
  virtual void OnLoadEnd(CefRefPtr<CefBrowser> browser, CefRefPtr<CefFrame> frame, int httpStatusCode) {
    (void)browser, (void)frame, (void)httpStatusCode;
  }
  virtual void OnLoadError(CefRefPtr<CefBrowser> browser, CefRefPtr<CefFrame> frame, CefErrorCode errorCode,
                           const CefString& errorText, const CefString& failedUrl) {
    (void)browser, (void)frame, (void)errorCode, (void)errorText, (void)failedUrl;
  }
};

class CefDisplayHandler {
 public:
  virtual ~CefDisplayHandler() = default;
  virtual void OnAddressChange(CefRefPtr<CefBrowser> browser, CefRefPtr<CefFrame> frame, const CefString& url) {
    (void)browser, (void)frame, (void)url;
  }
  // BrowserImpl passes the page's address when the title is missing or empty.
  virtual void OnTitleChange(CefRefPtr<CefBrowser> browser, const CefString& title) { (void)browser, (void)title; }
};

// Asked for navigation actions only, and after file addresses have been refused, so a handler
// cannot allow those. The frame passed is the main one.
class CefRequestHandler {
 public:
  virtual ~CefRequestHandler() = default;
  // True cancels the navigation.
  virtual bool OnBeforeBrowse(CefRefPtr<CefBrowser> browser, CefRefPtr<CefFrame> frame, const CefString& url,
                              bool userGesture, bool isRedirect) {
    (void)browser, (void)frame, (void)url, (void)userGesture, (void)isRedirect;
    return false;
  }
};

class CefFocusHandler {
 public:
  virtual ~CefFocusHandler() = default;
  // Raised by a mouse button pressed in the view.
  virtual void OnGotFocus(CefRefPtr<CefBrowser> browser) { (void)browser; }
};

class CefClient {
 public:
  virtual ~CefClient() = default;
  virtual CefRefPtr<CefContextMenuHandler> GetContextMenuHandler() { return nullptr; }
  virtual CefRefPtr<CefDisplayHandler> GetDisplayHandler() { return nullptr; }
  virtual CefRefPtr<CefFocusHandler> GetFocusHandler() { return nullptr; }
  virtual CefRefPtr<CefLifeSpanHandler> GetLifeSpanHandler() { return nullptr; }
  virtual CefRefPtr<CefLoadHandler> GetLoadHandler() { return nullptr; }
  virtual CefRefPtr<CefRequestHandler> GetRequestHandler() { return nullptr; }
  // A message from the renderer side; true when handled.
  virtual bool OnProcessMessageReceived(CefRefPtr<CefBrowser> browser, CefRefPtr<CefFrame> frame,
                                        CefProcessId sourceProcess, CefRefPtr<CefProcessMessage> message) {
    (void)browser, (void)frame, (void)sourceProcess, (void)message;
    // BrowserImpl does not read the answer. A message sent back to the same frame while this
    // callback runs travels as the reply to the incoming one.
    return false;
  }
};
