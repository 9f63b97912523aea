// Browsers of the client's process: the web view, its window inside the
// client's window, load events, pop-ups, menus, the inspector and closing.
#include <future>

#include "browser_impl.h"
#include "engine.h"
#include "load_errors.h"
#include "win/window.h"

namespace zu::cef {
namespace {

// Drops the "&" that marks a menu shortcut letter. "&Copy" gives "Copy"; in "A&&B" the first "&"
// is kept because another follows and the second is dropped before "B", giving "A&B". A trailing
// "&" stays.
std::string WithoutMnemonic(const std::string& label) {
  std::string out;
  for (size_t i = 0; i < label.size(); ++i) {
    if (label[i] == '&' && i + 1 < label.size() && label[i + 1] != '&') continue;
    out += label[i];
  }
  return out;
}

// The scheme is compared without regard to case or locale, so "FILE:" matches too; a null address
// does not.
bool IsFileAddress(const char* uri) { return uri && g_ascii_strncasecmp(uri, "file:", 5) == 0; }

// "scheme://host:port" of an address (the whole text for one without a host: data, about).
std::string OriginOf(const std::string& url) {
  GUri* uri = g_uri_parse(url.c_str(), G_URI_FLAGS_NONE, nullptr);
  // Text that does not parse stands for itself, so two such addresses match only when they are
  // identical.
  if (!uri) return url;
  // The result is a key for comparison, not an address to load: without an explicit port
  // g_uri_get_port gives -1, and the key ends in ":-1".
  std::string origin = url;
  if (const char* host = g_uri_get_host(uri))
    origin = std::string(g_uri_get_scheme(uri)) + "://" + host + ":" + std::to_string(g_uri_get_port(uri));
  // The host belongs to the parsed address, so this release has to follow the copy into origin.
  g_uri_unref(uri);
  return origin;
}

}  // namespace

BrowserImpl::~BrowserImpl() = default;

// Callable from any thread, hence the lock. The handle stays set until the very end of
// FinishCloseOnUi.
HWND BrowserImpl::Window() {
  std::lock_guard lock(mutex_);
  return hwnd_;
}

// closed_ is set when the close finishes; closing_ is set earlier and stops work on the view while
// the window is still going away.
bool BrowserImpl::Closed() {
  std::lock_guard lock(mutex_);
  return closed_;
}

std::string BrowserImpl::Url() {
  std::lock_guard lock(mutex_);
  return url_;
}

CefRefPtr<CefFrame> BrowserImpl::GetMainFrame() { return Closed() ? nullptr : main_; }

// The main frame is tested first because it is not kept in frames_. Closed() takes the mutex
// itself, so it is called before the lock here.
CefRefPtr<CefFrame> BrowserImpl::GetFrame(int64_t identifier) {
  if (Closed()) return nullptr;
  if (main_->GetIdentifier() == identifier) return main_;
  std::lock_guard lock(mutex_);
  auto it = frames_.find(identifier);
  return it == frames_.end() ? nullptr : it->second;
}

// The main frame comes first, then the sub-frames that have sent a message since the last commit.
std::vector<int64_t> BrowserImpl::GetFrameIdentifiers() {
  std::vector<int64_t> ids{main_->GetIdentifier()};
  std::lock_guard lock(mutex_);
  for (auto& [id, f] : frames_) ids.push_back(id);
  return ids;
}

bool BrowserImpl::IsLoading() {
  std::lock_guard lock(mutex_);
  return loading_;
}

void BrowserImpl::StopLoad() {
  auto engine = Engine::Current();
  if (!engine) return;
  // The task holds a reference, so the browser outlives the wait in the queue. The view is tested
  // inside the task because a close may run before it.
  engine->ui.Post([self = shared_from_this()] {
    if (self->view_ && !self->closing_) webkit_web_view_stop_loading(self->view_);
  });
}

void BrowserImpl::Reload() {
  auto engine = Engine::Current();
  if (!engine) return;
  engine->ui.Post([self = shared_from_this()] {
    if (self->view_ && !self->closing_) webkit_web_view_reload(self->view_);
  });
}

// Runs on the UI thread, on an object already owned by a shared_ptr: weak_from_this gives an empty
// pointer otherwise, and the host and frames would never find their browser.
bool BrowserImpl::CreateOnUi(WebKitWebContext* context, const CefWindowInfo& info) {
  view_ = WEBKIT_WEB_VIEW(webkit_web_view_new_with_context(context));
  WebKitSettings* settings = webkit_web_view_get_settings(view_);
  // WebKit offers its inspector only with this setting, and ShowInspector depends on it.
  webkit_settings_set_enable_developer_extras(settings, TRUE);
  webkit_settings_set_allow_file_access_from_file_urls(settings, FALSE);
  webkit_settings_set_allow_universal_access_from_file_urls(settings, FALSE);
  // Scripted pop-ups reach the life-span handler, which decides about them.
  webkit_settings_set_javascript_can_open_windows_automatically(settings, TRUE);
  // The page id doubles as the browser's identifier; Send stamps it on each outgoing message.
  id_ = static_cast<int>(webkit_web_view_get_page_id(view_));
  // The host and frames get weak references; strong ones would form a cycle, since the browser
  // owns them.
  host_ = std::make_shared<HostImpl>(weak_from_this());
  // The main frame starts with identifier 0 and takes the renderer's own identifier with its first
  // message, in FrameFor.
  main_ = std::make_shared<FrameImpl>(weak_from_this(), 0, true);

  // A browser inside a client window uses a pop-up window, which the window manager does not
  // decorate or place; one without a parent gets an ordinary window.
  GtkWidget* window = gtk_window_new(info.parent_window ? GTK_WINDOW_POPUP : GTK_WINDOW_TOPLEVEL);
  gtk_container_add(GTK_CONTAINER(window), GTK_WIDGET(view_));
  if (!info.parent_window) {
    gtk_window_set_title(GTK_WINDOW(window), info.window_name.ToString().c_str());
    // Sizes below 1 are raised to 1, so a width of 0 becomes 1.
    gtk_window_set_default_size(GTK_WINDOW(window), std::max(info.width, 1), std::max(info.height, 1));
  }
  // The handlers receive a bare pointer that holds no reference. They are therefore disconnected
  // from the view, by that same pointer, before the browser lets go of it.
  g_signal_connect(view_, "load-changed", G_CALLBACK(&BrowserImpl::OnLoadChanged), this);
  g_signal_connect(view_, "load-failed", G_CALLBACK(&BrowserImpl::OnLoadFailed), this);
  g_signal_connect(view_, "load-failed-with-tls-errors", G_CALLBACK(&BrowserImpl::OnLoadFailedTls), this);
  g_signal_connect(view_, "decide-policy", G_CALLBACK(&BrowserImpl::OnDecidePolicy), this);
  g_signal_connect(view_, "create", G_CALLBACK(&BrowserImpl::OnCreate), this);
  g_signal_connect(view_, "user-message-received", G_CALLBACK(&BrowserImpl::OnUserMessage), this);
  g_signal_connect(view_, "context-menu", G_CALLBACK(&BrowserImpl::OnContextMenu), this);
  g_signal_connect(view_, "notify::title", G_CALLBACK(&BrowserImpl::OnTitle), this);
  g_signal_connect(view_, "button-press-event", G_CALLBACK(&BrowserImpl::OnButtonPress), this);
  g_signal_connect(view_, "web-process-terminated", G_CALLBACK(&BrowserImpl::OnProcessGone), this);
  g_signal_connect(window, "destroy", G_CALLBACK(&BrowserImpl::OnWindowDestroyed), this);
  // Only a top-level window is shown here. An embedded one gets its position and visibility from
  // PlaceFromWindow.
  if (info.parent_window) {
    embedding_.Attach(window);
  } else {
    embedding_.Attach(window);
    gtk_widget_show_all(window);
  }
  return true;
}

// Works out where the view belongs inside the top-level window and queues that for the UI thread.
// With the top-level window at 100, 200 and this one spanning 130 to 530 across from top 250, the
// placement is x 30, y 50, width 400. A value in shown overrides the window's own visible style; a
// window that is already gone changes nothing.
void BrowserImpl::PlaceFromWindow(HWND hwnd, std::optional<bool> shown) {
  HWND top = GetAncestor(hwnd, GA_ROOT);
  RECT mine{}, outer{};
  if (!top || !GetWindowRect(hwnd, &mine) || !GetWindowRect(top, &outer)) return;
  Placement p;
  p.topLevel = static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(top));
  p.x = mine.left - outer.left;
  p.y = mine.top - outer.top;
  p.width = mine.right - mine.left;
  p.height = mine.bottom - mine.top;
  // Its own visibility: a hidden top-level window hides its X window, and the view with it.
  p.visible = shown.value_or((static_cast<DWORD>(GetWindowLongW(hwnd, GWL_STYLE)) & WS_VISIBLE) != 0);
  auto engine = Engine::Current();
  if (!engine) return;
  // The placement is copied into the task, so the UI thread never has to query the window itself.
  engine->ui.Post([self = shared_from_this(), p] {
    if (!self->closing_) self->embedding_.Place(p);
  });
}

// Must run on the UI thread, like the other methods that touch view_ directly.
void BrowserImpl::Navigate(const std::string& url) {
  if (!view_ || closing_) return;
  // A failed load still counts as loading until WebKit reports it finished, but its error has
  // already been handled, so it is not reported as aborted too.
  if (IsLoading() && !failed_) {
    // The load in flight is replaced: it ends as aborted, as the interface reports it.
    abortReported_ = true;
    // The flag is set before the new load starts, so the cancellation WebKit then signals for the
    // old one is swallowed in OnLoadFailed. The next commit clears it.
    ReportLoadError(ERR_ABORTED, ErrorName(ERR_ABORTED), url);
  }
  webkit_web_view_load_uri(view_, url.c_str());
}

// Sends to the page, as the reply to the message being handled when the target is the frame that
// sent it, otherwise as a message of its own.
void BrowserImpl::Send(const FrameRef& frame, CefRefPtr<CefProcessMessage> message) {
  if (!view_ || closing_) return;
  FrameRef ref = frame;
  ref.browserId = id_;
  // Main frames match on isMain alone; sub-frames must also have the same identifier.
  if (answering_ && ref.isMain == answeringFrame_.isMain && (ref.isMain || ref.frameId == answeringFrame_.frameId)) {
    WebKitUserMessage* incoming = answering_;
    // A user message takes one reply. Clearing this first makes a second Send from the same
    // callback go out as an ordinary message.
    answering_ = nullptr;
    webkit_user_message_send_reply(incoming, ToUserMessage(ref, *message));
    return;
  }
  // No completion callback is given, so a failed delivery goes unnoticed here.
  webkit_web_view_send_message_to_page(view_, ToUserMessage(ref, *message), nullptr, nullptr, nullptr);
}

// Runs a script in the given script world, the page's own when world is null, and hands its string
// result to done. When the view is gone or closing, done is never called.
void BrowserImpl::Evaluate(const std::string& script, const char* world, std::function<void(std::string)> done) {
  if (!view_ || closing_) return;
  // The C callback carries only a plain pointer, so the function is moved to the heap; the
  // unique_ptr inside the callback frees it.
  auto* callback = new std::function<void(std::string)>(std::move(done));
  webkit_web_view_evaluate_javascript(
      view_, script.c_str(), static_cast<gssize>(script.size()), world, nullptr, nullptr,
      [](GObject* source, GAsyncResult* result, gpointer data) {
        std::unique_ptr<std::function<void(std::string)>> fn(static_cast<std::function<void(std::string)>*>(data));
        JSCValue* value = webkit_web_view_evaluate_javascript_finish(WEBKIT_WEB_VIEW(source), result, nullptr);
        std::string text;
        // Only a string result gets through. A thrown error, a number or an object all arrive as
        // empty text, so a script has to convert its result itself.
        if (value && jsc_value_is_string(value)) {
          gchar* s = jsc_value_to_string(value);
          text = s ? s : "";
          g_free(s);
        }
        if (value) g_object_unref(value);
        if (*fn) (*fn)(text);
      },
      callback);
}

// Reports only real changes, and nothing once the browser is closed. The lock ends before the
// handler runs, since the handler may call IsLoading, which takes the same lock.
void BrowserImpl::SetLoading(bool loading) {
  {
    std::lock_guard lock(mutex_);
    if (loading_ == loading || closed_) return;
    loading_ = loading;
  }
  if (auto load = client_ ? client_->GetLoadHandler() : nullptr)
    load->OnLoadingStateChange(shared_from_this(), loading, false, false);
}

// Errors are reported against the main frame.
void BrowserImpl::ReportLoadError(int code, const std::string& text, const std::string& url) {
  if (auto load = client_ ? client_->GetLoadHandler() : nullptr)
    load->OnLoadError(shared_from_this(), main_, static_cast<CefErrorCode>(code), text, url);
}

void BrowserImpl::OnLoadChanged(WebKitWebView* view, WebKitLoadEvent event, gpointer data) {
  auto* self = static_cast<BrowserImpl*>(data);
  if (self->closing_) return;
  // A handler may drop the last outside reference to the browser; this one keeps it alive until
  // the event has been dealt with.
  auto keep = self->shared_from_this();
  auto load = self->client_ ? self->client_->GetLoadHandler() : nullptr;
  switch (event) {
    case WEBKIT_LOAD_STARTED:
      self->failed_ = false;
      self->SetLoading(true);
      break;
    case WEBKIT_LOAD_COMMITTED: {
      self->abortReported_ = false;
      const char* uri = webkit_web_view_get_uri(view);
      {
        std::lock_guard lock(self->mutex_);
        // Url() may be read from another thread, so the address changes under the lock, together
        // with the frame list.
        self->url_ = uri ? uri : "";
        // A new document: the sub-frames the renderer spoke for are gone.
        for (auto& [id, f] : self->frames_) f->Invalidate();
        // Frames are invalidated before they are dropped because a client may still hold them. The
        // same identifier later gets a new object from FrameFor.
        self->frames_.clear();
      }
      // A commit brings only a new address, so the identifier is passed back unchanged.
      self->main_->Update(self->main_->GetIdentifier(), uri ? uri : "");
      if (auto display = self->client_ ? self->client_->GetDisplayHandler() : nullptr)
        display->OnAddressChange(keep, self->main_, uri ? uri : "");
      if (load) load->OnLoadStart(keep, self->main_, TT_EXPLICIT);
      break;
    }
    case WEBKIT_LOAD_FINISHED: {
      // WebKit signals the finish after a failure as well; failed_ keeps OnLoadEnd from following
      // OnLoadError.
      if (!self->failed_ && load) {
        // Documents without an HTTP response, or with status 0, count as 200, while a 404 is
        // passed on as 404.
        int status = 200;
        if (WebKitWebResource* resource = webkit_web_view_get_main_resource(view))
          if (WebKitURIResponse* response = webkit_web_resource_get_response(resource)) {
            const guint code = webkit_uri_response_get_status_code(response);
            if (code != 0) status = static_cast<int>(code);
          }
        load->OnLoadEnd(keep, self->main_, status);
      }
      // Comes after OnLoadEnd so that the client hears of the end of the load before the idle
      // state.
      self->SetLoading(false);
      break;
    }
    default: break;
  }
}

gboolean BrowserImpl::OnLoadFailed(WebKitWebView*, WebKitLoadEvent, gchar* uri, GError* error, gpointer data) {
  auto* self = static_cast<BrowserImpl*>(data);
  if (self->closing_) return TRUE;
  auto keep = self->shared_from_this();
  const LoadError e = ToLoadError(error);
  // Set before the early return below, so that a load whose abort was already reported gets no
  // OnLoadEnd either.
  self->failed_ = true;
  // Already reported when the next navigation replaced it.
  if (e.code == ERR_ABORTED && self->abortReported_) return TRUE;
  self->ReportLoadError(e.code, e.text, uri ? uri : "");
  return TRUE;  // the client shows its own error page
}

gboolean BrowserImpl::OnLoadFailedTls(WebKitWebView*, gchar* uri, GTlsCertificate* certificate, GTlsCertificateFlags,
                                      gpointer data) {
  auto* self = static_cast<BrowserImpl*>(data);
  if (self->closing_) return TRUE;
  auto keep = self->shared_from_this();
  // Set even when the load is about to be retried: it suppresses OnLoadEnd for this attempt and
  // keeps Navigate from reporting it as aborted.
  self->failed_ = true;
  // A certificate the deployment's own authority vouches for, for this very host, is let through
  // for the host, and the load starts again after this one has ended.
  auto engine = Engine::Current();
  GUri* parsed = uri ? g_uri_parse(uri, G_URI_FLAGS_NONE, nullptr) : nullptr;
  const char* host = parsed ? g_uri_get_host(parsed) : nullptr;
  bool trusted = false;
  // When any of these is missing the check is skipped and the load ends in the certificate error
  // below.
  if (engine && engine->trustedCa && host && certificate) {
    // The host is part of the verification, so a valid chain issued for another name fails. The
    // port plays no part and is given as 0.
    GSocketConnectable* identity = g_network_address_new(host, 0);
    // The result is a set of error flags; 0 means that no check failed.
    trusted = g_tls_database_verify_chain(engine->trustedCa, certificate, G_TLS_DATABASE_PURPOSE_AUTHENTICATE_SERVER,
                                          identity, nullptr, G_TLS_DATABASE_VERIFY_NONE, nullptr, nullptr) == 0;
    g_object_unref(identity);
    // The exception covers this certificate on this host only; another certificate for the same
    // host comes through this method again.
    if (trusted) webkit_web_context_allow_tls_certificate_for_host(engine->context, certificate, host);
  }
  // host points into the parsed address, so it may not be used after this.
  if (parsed) g_uri_unref(parsed);
  if (trusted) {
    // Queued rather than called, so that the current load can end first. The address is copied
    // because uri belongs to the signal.
    engine->ui.Post([keep, address = std::string(uri)] { keep->Navigate(address); });
    return TRUE;
  }
  self->ReportLoadError(ERR_CERT_AUTHORITY_INVALID, ErrorName(ERR_CERT_AUTHORITY_INVALID), uri ? uri : "");
  return TRUE;
}

gboolean BrowserImpl::OnDecidePolicy(WebKitWebView*, WebKitPolicyDecision* decision, WebKitPolicyDecisionType type,
                                     gpointer data) {
  auto* self = static_cast<BrowserImpl*>(data);
  // New-window and response decisions are left to WebKit; windows are dealt with in OnCreate.
  if (type != WEBKIT_POLICY_DECISION_TYPE_NAVIGATION_ACTION) return FALSE;
  auto keep = self->shared_from_this();
  WebKitNavigationAction* action =
      webkit_navigation_policy_decision_get_navigation_action(WEBKIT_NAVIGATION_POLICY_DECISION(decision));
  const char* uri = webkit_uri_request_get_uri(webkit_navigation_action_get_request(action));
  // Pages never reach the machine's files.
  if (IsFileAddress(uri)) {
    webkit_policy_decision_ignore(decision);
    return TRUE;
  }
  auto request = self->client_ ? self->client_->GetRequestHandler() : nullptr;
  if (request && request->OnBeforeBrowse(keep, self->main_, uri ? uri : "",
                                         webkit_navigation_action_is_user_gesture(action) != FALSE,
                                         webkit_navigation_action_is_redirect(action) != FALSE)) {
    webkit_policy_decision_ignore(decision);
    return TRUE;
  }
  // FALSE leaves the decision to WebKit's default, which lets the navigation go on.
  return FALSE;
}

// Tells the client that a page wants a new window and gives WebKit none. The handler's answer is
// not read, because both answers end the same way.
GtkWidget* BrowserImpl::OnCreate(WebKitWebView*, WebKitNavigationAction* action, gpointer data) {
  auto* self = static_cast<BrowserImpl*>(data);
  auto keep = self->shared_from_this();
  const char* uri = webkit_uri_request_get_uri(webkit_navigation_action_get_request(action));
  // A clicked link that asks for a new window is reported as a foreground tab, anything else, such
  // as a script's window.open, as a pop-up.
  const auto disposition = webkit_navigation_action_get_navigation_type(action) == WEBKIT_NAVIGATION_TYPE_LINK_CLICKED
                               ? WOD_NEW_FOREGROUND_TAB
                               : WOD_NEW_POPUP;
  if (auto life = self->client_ ? self->client_->GetLifeSpanHandler() : nullptr)
    life->OnBeforePopup(keep, self->main_, uri ? uri : "", "", disposition,
                        webkit_navigation_action_is_user_gesture(action) != FALSE);
  // This engine opens no windows for pages: a pop-up the handler lets through is not shown.
  return nullptr;
}

// Finds the frame a message came from and brings its identifier and address up to date. Sub-frames
// become known here, with their first message.
CefRefPtr<FrameImpl> BrowserImpl::FrameFor(const FrameRef& ref) {
  if (ref.isMain) {
    main_->Update(ref.frameId, ref.url);
    return main_;
  }
  std::lock_guard lock(mutex_);
  // Indexing inserts an empty entry for an unknown identifier, which the next line fills.
  auto& frame = frames_[ref.frameId];
  if (!frame) frame = std::make_shared<FrameImpl>(weak_from_this(), ref.frameId, false);
  frame->Update(ref.frameId, ref.url);
  return frame;
}

gboolean BrowserImpl::OnUserMessage(WebKitWebView*, WebKitUserMessage* message, gpointer data) {
  auto* self = static_cast<BrowserImpl*>(data);
  auto envelope = FromUserMessage(message);
  // FALSE tells WebKit that a message not in this engine's format was not handled here.
  if (!envelope) return FALSE;
  if (self->closing_) return TRUE;
  auto keep = self->shared_from_this();
  // A message of a main-frame document the view has left behind (another origin committed since it
  // was sent, maybe from another web process) would be judged by the new document's address: dropped.
  if (envelope->frame.isMain && OriginOf(envelope->frame.url) != OriginOf(self->Url())) return TRUE;
  auto frame = self->FrameFor(envelope->frame);
  // Send compares its target with these two fields to decide whether it can reply. They describe
  // the message only while the client's callback runs.
  self->answering_ = message;
  self->answeringFrame_ = envelope->frame;
  if (self->client_) self->client_->OnProcessMessageReceived(keep, frame, PID_RENDERER, envelope->message);
  // Cleared even when nothing was sent back: no reference to the message is held here, so the
  // pointer may not outlive the signal.
  self->answering_ = nullptr;
  return TRUE;
}

// Asks the client to fill an empty model and returns a copy of its items. Without a client or menu
// handler the list is empty.
std::vector<CefMenuModel::Item> BrowserImpl::BuildContextMenu() {
  auto model = std::make_shared<CefMenuModel>();
  if (auto menu = client_ ? client_->GetContextMenuHandler() : nullptr)
    menu->OnBeforeContextMenu(shared_from_this(), main_, std::make_shared<CefContextMenuParams>(), model);
  return model->Items();
}

bool BrowserImpl::RunContextMenuCommand(int commandId) {
  auto menu = client_ ? client_->GetContextMenuHandler() : nullptr;
  return menu &&
         menu->OnContextMenuCommand(shared_from_this(), main_, std::make_shared<CefContextMenuParams>(), commandId, 0);
}

gboolean BrowserImpl::OnContextMenu(WebKitWebView*, WebKitContextMenu* menu, GdkEvent*, WebKitHitTestResult*,
                                    gpointer data) {
  auto* self = static_cast<BrowserImpl*>(data);
  auto keep = self->shared_from_this();
  const auto items = self->BuildContextMenu();
  // WebKit's own entries go, so the menu shows only what the client added.
  webkit_context_menu_remove_all(menu);
  if (items.empty()) return TRUE;  // nothing to show
  for (const auto& item : items) {
    if (item.command_id < 0) {
      webkit_context_menu_append(menu, webkit_context_menu_item_new_separator());
      continue;
    }
    // The command id is part of the action name, which keeps the actions of different commands
    // apart.
    const std::string name = "zu-command-" + std::to_string(item.command_id);
    GSimpleAction* action = g_simple_action_new(name.c_str(), nullptr);
    // The weak reference lets the browser go while a menu is still around; a choice made after
    // that does nothing.
    struct Command {
      std::weak_ptr<BrowserImpl> browser;
      int id;
    };
    // GLib runs the last function given here when the signal connection is destroyed, which frees
    // the Command.
    g_signal_connect_data(
        action, "activate", G_CALLBACK(+[](GSimpleAction*, GVariant*, gpointer d) {
          auto* c = static_cast<Command*>(d);
          if (auto b = c->browser.lock()) b->RunContextMenuCommand(c->id);
        }),
        new Command{self->weak_from_this(), item.command_id},
        [](gpointer d, GClosure*) { delete static_cast<Command*>(d); }, GConnectFlags(0));
    webkit_context_menu_append(menu, webkit_context_menu_item_new_from_gaction(
                                         G_ACTION(action), WithoutMnemonic(item.label.ToString()).c_str(), nullptr));
    // The menu item holds its own reference to the action, so only the local one is given up.
    g_object_unref(action);
  }
  return FALSE;
}

void BrowserImpl::OnTitle(GObject*, GParamSpec*, gpointer data) {
  auto* self = static_cast<BrowserImpl*>(data);
  auto keep = self->shared_from_this();
  const char* title = webkit_web_view_get_title(self->view_);
  if (auto display = self->client_ ? self->client_->GetDisplayHandler() : nullptr)
    display->OnTitleChange(keep, title && *title ? title : self->Url());
}

gboolean BrowserImpl::OnButtonPress(GtkWidget*, GdkEventButton* event, gpointer data) {
  auto* self = static_cast<BrowserImpl*>(data);
  // The time of the click goes along because X uses it to order focus requests. FALSE below lets
  // the click carry on to the page.
  self->embedding_.Focus(event->time);
  if (auto focus = self->client_ ? self->client_->GetFocusHandler() : nullptr)
    focus->OnGotFocus(self->shared_from_this());
  return FALSE;
}

// The toolkit destroys the window itself when its X window goes with a parent destroyed under it, and
// the view with it; our own close destroys it too, after it has let go of the view.
void BrowserImpl::OnWindowDestroyed(GtkWidget*, gpointer data) {
  auto* self = static_cast<BrowserImpl*>(data);
  // Disconnecting comes first, while the pointer is still set, so that no later signal of the view
  // reaches this browser.
  if (self->view_) g_signal_handlers_disconnect_by_data(self->view_, self);
  // The methods that use the view test this pointer, so they turn into no-ops from here on. The
  // browser is not closed yet: OnBeforeClose still comes from FinishCloseOnUi.
  self->view_ = nullptr;
  self->embedding_.Forget();
}

// Only logs the reason; the client is not called and the view is kept.
void BrowserImpl::OnProcessGone(WebKitWebView*, WebKitWebProcessTerminationReason reason, gpointer data) {
  auto* self = static_cast<BrowserImpl*>(data);
  fprintf(stderr, "engine: web process of browser %d ended (%d)\n", self->id_, static_cast<int>(reason));
}

void BrowserImpl::ShowInspector(const std::wstring& title) {
  if (!view_ || closing_) return;
  WebKitWebInspector* inspector = webkit_web_view_get_inspector(view_);
  inspectorWanted_ = true;
  // The title is only stored here and is applied when InspectorShown finds the inspector's window.
  inspectorTitle_ = title;
  webkit_web_inspector_show(inspector);
}

// More than a query: it also puts the stored title on the inspector's window. It is false until
// ShowInspector has been called.
bool BrowserImpl::InspectorShown() {
  if (!view_ || closing_ || !inspectorWanted_) return false;
  WebKitWebInspector* inspector = webkit_web_view_get_inspector(view_);
  WebKitWebViewBase* inspectorView = webkit_web_inspector_get_web_view(inspector);
  if (!inspectorView) return false;
  // For a widget outside any window this returns the topmost widget instead, hence the type check
  // before the title is set.
  GtkWidget* top = gtk_widget_get_toplevel(GTK_WIDGET(inspectorView));
  if (GTK_IS_WINDOW(top) && !inspectorTitle_.empty())
    gtk_window_set_title(GTK_WINDOW(top), CefString(inspectorTitle_).ToString().c_str());
  return gtk_widget_get_mapped(GTK_WIDGET(inspectorView));
}

// Starts the close. A browser with a client window has that window destroyed on the windows'
// thread first; any other finishes at once.
void BrowserImpl::CloseOnUi() {
  if (closing_ || Closed()) return;
  auto life = client_ ? client_->GetLifeSpanHandler() : nullptr;
  // True: the client closes the window itself; the browser closes with it.
  if (life && life->DoClose(shared_from_this())) return;
  // Set only after DoClose has let the close go on; set earlier, a refused close would leave a
  // browser that ignores every request.
  closing_ = true;
  HWND hwnd = Window();
  auto engine = Engine::Current();
  if (hwnd && engine && engine->windows.Post([hwnd] { DestroyWindow(hwnd); })) {
    // The window's end finishes the close; in case it cannot (the thread stopped), finish here too.
    embedding_.Detach();
    return;
  }
  // Reached when there is no window handle or no engine, or when the windows' thread did not take
  // the task.
  FinishCloseOnUi();
}

// Can be called more than once; closed_ lets only the first call through. The caller must hold a
// reference, because members are still used after RemoveBrowser.
void BrowserImpl::FinishCloseOnUi() {
  {
    std::lock_guard lock(mutex_);
    if (closed_) return;
    closed_ = true;
    loading_ = false;
    for (auto& [id, f] : frames_) f->Invalidate();
  }
  // Needed for a close that did not begin in CloseOnUi, such as one started by the window's own
  // end.
  closing_ = true;
  main_->Invalidate();
  embedding_.Detach();
  if (view_) {
    webkit_web_view_stop_loading(view_);
    // Done before the widget is destroyed, so that no signal from its teardown calls back into the
    // browser.
    g_signal_handlers_disconnect_by_data(view_, this);
    if (inspectorWanted_) webkit_web_inspector_close(webkit_web_view_get_inspector(view_));
  }
  // Destroying the window destroys the view inside it, so view_ must not be used after this.
  if (GtkWidget* window = embedding_.window()) gtk_widget_destroy(window);
  view_ = nullptr;
  if (auto life = client_ ? client_->GetLifeSpanHandler() : nullptr) life->OnBeforeClose(shared_from_this());
  if (auto engine = Engine::Current()) engine->RemoveBrowser(id_);
  // The handle is cleared last, so OnBeforeClose can still ask for the window.
  std::lock_guard lock(mutex_);
  hwnd_ = nullptr;
}

CefRefPtr<CefBrowser> HostImpl::GetBrowser() { return browser_.lock(); }

// Null once the browser is gone or its close has finished.
HWND HostImpl::GetWindowHandle() {
  auto b = browser_.lock();
  return b ? b->Window() : nullptr;
}

void HostImpl::CloseBrowser(bool) {
  auto engine = Engine::Current();
  auto b = browser_.lock();
  if (!engine || !b) return;
  // On the UI thread the close starts before this returns; from any other thread it is queued, and
  // the task holds the browser until then.
  if (engine->ui.IsCurrent())
    b->CloseOnUi();
  else
    engine->ui.Post([b] { b->CloseOnUi(); });
}

void HostImpl::ShowDevTools(const CefWindowInfo& windowInfo, CefRefPtr<CefClient>, const CefBrowserSettings&,
                            const CefPoint&) {
  auto engine = Engine::Current();
  auto b = browser_.lock();
  if (!engine || !b) return;
  // Only the window name is used, copied so that the caller's structure need not outlive the call.
  engine->ui.Post([b, title = windowInfo.window_name.ToWString()] { b->ShowInspector(title); });
}

bool HostImpl::HasDevTools() {
  auto engine = Engine::Current();
  auto b = browser_.lock();
  if (!engine || !b) return false;
  // Answered directly on the UI thread: waiting there for a task on that same thread would never
  // end.
  if (engine->ui.IsCurrent()) return b->InspectorShown();
  std::promise<bool> shown;
  auto future = shown.get_future();
  // The task may refer to the local promise because get() below keeps this frame alive until the
  // value is set. A refused task returns at once instead of waiting.
  if (!engine->ui.Post([b, &shown] { shown.set_value(b->InspectorShown()); })) return false;
  return future.get();
}

}  // namespace zu::cef

bool CefBrowserHost::CreateBrowser(const CefWindowInfo& windowInfo, CefRefPtr<CefClient> client, const CefString& url,
                                   const CefBrowserSettings&, CefRefPtr<CefDictionaryValue>,
                                   CefRefPtr<CefRequestContext>) {
  auto engine = zu::cef::Engine::Current();
  // Without a display there is nowhere to show a page.
  if (!engine || !client || !engine->ui.HasDisplay()) return false;
  // Only a parent that was given is checked; null is allowed and asks for a top-level window.
  if (windowInfo.parent_window && !IsWindow(windowInfo.parent_window)) return false;
  const std::string address = url.empty() ? "about:blank" : url.ToString();
  // True means that the creation was queued, not that a browser exists. The arguments are copied
  // because the task may run after this call has returned.
  return engine->ui.Post(
      [engine, windowInfo, client, address] { engine->CreateBrowserOnUi(windowInfo, client, address); });
}
