/*
 * Turns engine events into calls on the host. The host's callbacks sit in fields guarded by
 * callbackMutex_. Event methods copy the one they need under the lock and run the copy after
 * releasing it, so a callback may set a new one without deadlock. The browser list, under
 * listMutex_, grows in OnAfterCreated and shrinks in OnBeforeClose; lookups and closing work from
 * it. Messages from the renderer go on to the bridge held by BrowserManager.
 */
#include "browser_handler.h"

#include "bridge_callbacks.h"
#include "browser_manager.h"
#include "win/window.h"

namespace Webpane {
namespace {

// Works in one pass over the input, so the ampersands it writes are not escaped again: a<b becomes
// a&lt;b. Both quote characters are covered, so the result also fits inside an attribute value.
std::string EscapeHtml(const std::string& text) {
  std::string out;
  for (char c : text) {
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      case '\'': out += "&#39;"; break;
      default: out += c;
    }
  }
  return out;
}

bool IsWebAddress(const std::string& url) {
  auto starts = [&](const char* prefix) {
    const size_t n = std::char_traits<char>::length(prefix);
    if (url.size() < n) return false;
    for (size_t i = 0; i < n; ++i)
      if (std::tolower(static_cast<unsigned char>(url[i])) != prefix[i]) return false;
    return true;
  };
  return starts("http://") || starts("https://");
}

}  // namespace

std::string ErrorPageUrl(const std::string& failedUrl, const std::string& errorText, int errorCode) {
  // The address and the text come from outside; escaped so they stay text.
  const std::string html = "<html><body bgcolor=\"white\"><h2>Failed to load URL " + EscapeHtml(failedUrl) +
                           " with error " + EscapeHtml(errorText) + " (" + std::to_string(errorCode) +
                           ").</h2></body></html>";
  // Base64 can contain +, / and =, which have meanings of their own in an address, so it is
  // percent-encoded as well: + becomes %2B.
  const CefString base64 = CefBase64Encode(html.data(), html.size());
  return "data:text/html;base64," + CefURIEncode(base64, false).ToString();
}

// Runs in the browser process. The focus message is handled before the bridge is fetched because
// it needs none; the two call messages return false, meaning not handled, while no bridge exists.
// Argument positions must match those written by the senders in ClientApp and CefJSBridge.
bool BrowserHandler::OnProcessMessageReceived(CefRefPtr<CefBrowser> browser, CefRefPtr<CefFrame> frame, CefProcessId,
                                              CefRefPtr<CefProcessMessage> message) {
  const std::string name = message->GetName().ToString();
  auto args = message->GetArgumentList();
  if (name == kFocusedNodeChanged) {
    std::lock_guard lock(callbackMutex_);
    editableFocus_ = args->GetBool(0);
    return true;
  }
  auto bridge = BrowserManager::Get().Bridge();
  if (name == kCallCppFunction)
    return bridge && bridge->OnCallCppFunction(args->GetString(0), args->GetString(1), args->GetInt(2), browser, frame);
  if (name == kExecuteCppCallback) {
    HWND parent = GetParent(browser->GetHost()->GetWindowHandle());
    return bridge && bridge->OnExecuteCppCallback(parent, args->GetString(0), args->GetInt(1), args->GetString(2));
  }
  return false;
}

bool BrowserHandler::OnBeforePopup(CefRefPtr<CefBrowser>, CefRefPtr<CefFrame>, const CefString& targetUrl,
                                   const CefString&, CefWindowOpenDisposition targetDisposition, bool) {
  switch (targetDisposition) {
    case WOD_NEW_FOREGROUND_TAB:
    case WOD_NEW_BACKGROUND_TAB:
    case WOD_NEW_POPUP:
    case WOD_NEW_WINDOW: {
      // Only web addresses reach the host, which hands them to the shell.
      if (IsWebAddress(targetUrl.ToString())) {
        BeforePopupCallback fn;
        {
          std::lock_guard lock(callbackMutex_);
          fn = beforePopup_;
        }
        if (fn) fn(targetUrl.ToWString());
      }
      // True cancels the pop-up. This holds for all four dispositions above even when the address
      // was not a web address or no callback is set, so the engine opens no window of its own for
      // them.
      return true;
    }
    default: return false;
  }
}

void BrowserHandler::OnAfterCreated(CefRefPtr<CefBrowser> browser) {
  {
    std::lock_guard lock(listMutex_);
    browsers_.push_back(browser);
  }
  // The browser is already in the list and the lock is released, so a host that reacts to the id
  // at once can find it through FindBrowser. A browser without a parent window is listed but not
  // reported.
  HWND parent = GetParent(browser->GetHost()->GetWindowHandle());
  if (parent) BridgeCallbacks::Get().browserId.Invoke(parent, browser->GetIdentifier());
}

// False lets the engine go on with its standard close, which ends in OnBeforeClose.
bool BrowserHandler::DoClose(CefRefPtr<CefBrowser>) { return false; }

void BrowserHandler::OnBeforeClose(CefRefPtr<CefBrowser> browser) {
  bool empty;
  {
    std::lock_guard lock(listMutex_);
    // Matches with IsSame rather than by pointer, because the engine may hand out different
    // wrapper objects for one browser. The loop must stop after erase, which invalidates the
    // iterator.
    for (auto it = browsers_.begin(); it != browsers_.end(); ++it)
      if ((*it)->IsSame(browser)) {
        browsers_.erase(it);
        break;
      }
    empty = browsers_.empty();
  }
  if (empty) {
    {
      std::lock_guard lock(closedMutex_);
      // Set before the loop is told to quit, so code that runs once the loop has returned already
      // sees Closed() as true.
      closed_ = true;
    }
    CefQuitMessageLoop();
  }
}

void BrowserHandler::OnBeforeContextMenu(CefRefPtr<CefBrowser>, CefRefPtr<CefFrame>, CefRefPtr<CefContextMenuParams>,
                                         CefRefPtr<CefMenuModel> model) {
  // Clearing removes the engine's default entries. Without the DevTools entry the model stays
  // empty and no menu appears.
  model->Clear();
  if (devToolsEntry_) model->AddItem(kShowDevToolsCommand, kShowDevToolsLabel);
}

bool BrowserHandler::OnContextMenuCommand(CefRefPtr<CefBrowser> browser, CefRefPtr<CefFrame>,
                                          CefRefPtr<CefContextMenuParams>, int commandId, int) {
  if (commandId == kShowDevToolsCommand) ShowDevTools(browser, kDevToolsTitle);
  return true;
}

// Opens a top-level window, as parent_window is null. A null browser, such as FindBrowser gives
// for an unknown id, is ignored.
void BrowserHandler::ShowDevTools(CefRefPtr<CefBrowser> browser, const std::wstring& title) {
  std::lock_guard lock(devToolsMutex_);
  if (!browser) return;
  CefWindowInfo info;
  info.style = WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN | WS_CLIPSIBLINGS | WS_VISIBLE;
  info.x = CW_USEDEFAULT;
  info.y = CW_USEDEFAULT;
  info.width = 900;
  info.height = 700;
  info.window_name = title;
  info.parent_window = nullptr;
  // DevTools gets a handler of its own: its menu has no DevTools entry, it has no host callbacks,
  // and its browser stays out of the shared list, so CefJSBridge::OnCallCppFunction refuses host
  // calls from it.
  browser->GetHost()->ShowDevTools(info, std::make_shared<BrowserHandler>(false), CefBrowserSettings(), CefPoint());
}

void BrowserHandler::OnLoadStart(CefRefPtr<CefBrowser>, CefRefPtr<CefFrame> frame, CefTransitionType) {
  if (!frame->IsMain()) return;
  LoadStartCallback fn;
  {
    std::lock_guard lock(callbackMutex_);
    fn = loadStart_;
  }
  if (fn) fn(frame->GetURL().ToString());
}

// Reports main frames only. A page the server answers with an error still ends here, for example
// with code 404, while a load that got no page goes to OnLoadError with a negative engine code.
// Both use the same host callback, told apart by code and text.
void BrowserHandler::OnLoadEnd(CefRefPtr<CefBrowser>, CefRefPtr<CefFrame> frame, int httpStatusCode) {
  if (!frame->IsMain()) return;
  LoadEndCallback fn;
  {
    std::lock_guard lock(callbackMutex_);
    fn = loadEnd_;
  }
  if (fn) fn(httpStatusCode, frame->GetURL().ToString(), "OnLoadEnd");
}

void BrowserHandler::OnLoadError(CefRefPtr<CefBrowser>, CefRefPtr<CefFrame> frame, CefErrorCode errorCode,
                                 const CefString& errorText, const CefString& failedUrl) {
  LoadEndCallback fn;
  {
    std::lock_guard lock(callbackMutex_);
    fn = loadEnd_;
  }
  // Unlike the start and end events, errors of subframes are reported too, with an empty address
  // so they are not taken for the main page.
  if (fn)
    fn(errorCode, frame->IsMain() ? frame->GetURL().ToString() : std::string(), "load error," + errorText.ToString());
  // An aborted load was cancelled, for instance by a newer navigation or by StopLoad in CloseOnUi.
  // An error page here would replace whatever came instead. The host has been told of it by now.
  if (errorCode == ERR_ABORTED) return;
  frame->LoadURL(ErrorPageUrl(failedUrl.ToString(), errorText.ToString(), errorCode));
}

void BrowserHandler::OnGotFocus(CefRefPtr<CefBrowser>) {
  GetFocusCallback fn;
  {
    std::lock_guard lock(callbackMutex_);
    fn = getFocus_;
  }
  if (fn) fn();
}

// Returns a counted reference, so the browser object stays valid after the lock is released even
// if it leaves the list meanwhile. Null when the id is unknown or already closed.
CefRefPtr<CefBrowser> BrowserHandler::FindBrowser(int id) {
  std::lock_guard lock(listMutex_);
  for (auto& b : browsers_)
    if (b->GetIdentifier() == id) return b;
  return nullptr;
}

void BrowserHandler::CloseBrowser(int id, bool force) { CloseOnUi(id, false, force); }
void BrowserHandler::CloseAllBrowsers(bool force) { CloseOnUi(0, true, force); }

// Off the UI thread it reposts itself there and returns at once, so callers must not assume the
// browser is gone afterwards. The id is ignored when all is true, and an unknown id closes
// nothing.
void BrowserHandler::CloseOnUi(int id, bool all, bool force) {
  if (!CefCurrentlyOn(TID_UI)) {
    // The captured self keeps the handler alive until the task has run.
    CefPostTask(TID_UI, [self = shared_from_this(), id, all, force] { self->CloseOnUi(id, all, force); });
    return;
  }
  // Closing works on a copy because it can lead to OnBeforeClose, which takes listMutex_ and
  // erases from the list. Holding the lock through the loop could deadlock.
  std::vector<CefRefPtr<CefBrowser>> targets;
  {
    std::lock_guard lock(listMutex_);
    for (auto& b : browsers_)
      if (all || b->GetIdentifier() == id) targets.push_back(b);
  }
  for (auto& b : targets) {
    std::lock_guard lock(closeMutex_);
    b->StopLoad();
    b->GetHost()->CloseBrowser(force);
  }
}

bool BrowserHandler::Closed() {
  std::lock_guard lock(closedMutex_);
  return closed_;
}

bool BrowserHandler::EditableFocus() {
  std::lock_guard lock(callbackMutex_);
  return editableFocus_;
}

void BrowserHandler::SetLoadEndCallback(const LoadEndCallback& fn) {
  std::lock_guard lock(callbackMutex_);
  loadEnd_ = fn;
}
void BrowserHandler::SetLoadStartCallback(const LoadStartCallback& fn) {
  std::lock_guard lock(callbackMutex_);
  loadStart_ = fn;
}
void BrowserHandler::SetBeforePopupCallback(const BeforePopupCallback& fn) {
  std::lock_guard lock(callbackMutex_);
  beforePopup_ = fn;
}
void BrowserHandler::SetGetFocusCallback(const GetFocusCallback& fn) {
  std::lock_guard lock(callbackMutex_);
  getFocus_ = fn;
}

// The address is read when the text arrives, not when it was requested.
void Visitor::Visit(const CefString& text) {
  if (frame_ && callback_) callback_(frame_->GetURL().ToWString(), text.ToWString(), browserId_);
}

}  // namespace Webpane
