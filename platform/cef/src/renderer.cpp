// The renderer side in a web process: the pages it shows are the browsers,
// their frames get a script context per document, with the registered
// extensions run in it, and process messages travel as user messages.
#include "renderer.h"

#include <webkit2/webkit-web-extension.h>

#include <map>
#include <thread>

#include "extension_script.h"
#include "messages.h"
#include "ui_thread.h"

namespace zu::cef::renderer {
namespace {

// The handler is shared by all natives of the extension; the name doubles as the script address in
// its error reports.
struct Extension {
  std::string name;
  PreparedExtension script;
  CefRefPtr<CefV8Handler> handler;
};

class PageBrowser;
class PageFrame;

// Renderer thread only.
struct State {
  bool running = false;
  std::thread::id thread;
  CefRefPtr<CefApp> app;
  CefRefPtr<CefRenderProcessHandler> handler;
  // True only while OnWebKitInitialized runs. CefRegisterExtension refuses at other times, so the
  // list is complete before the first context is made.
  bool registering = false;
  std::vector<Extension> extensions;
  std::map<guint64, CefRefPtr<PageBrowser>> pages;
  // Finds the wrapper of the context whose script is running. The pointers are weak because
  // PageFrame::context is the owner; ReleaseContext erases the entry while the wrapper still holds
  // the JSCContext, so a reused address cannot meet a stale entry.
  std::map<JSCContext*, std::weak_ptr<ContextImpl>> contexts;
};

State& S() {
  static State state;
  return state;
}

// The contexts entered on this thread, innermost last. The strong pointers keep a context alive
// while it is entered.
thread_local std::vector<CefRefPtr<CefV8Context>> tEntered;

// The browser owns its frames and a frame owns its current context, while the pointers back up are
// weak, so no cycle keeps a closed page alive. One object lives through many documents of the same
// frame; only its context is replaced.
class PageFrame : public CefFrame, public std::enable_shared_from_this<PageFrame> {
 public:
  PageFrame(std::weak_ptr<PageBrowser> browser, WebKitFrame* frame)
      : browser_(std::move(browser)), frame_(WEBKIT_FRAME(g_object_ref(frame))), id_(webkit_frame_get_id(frame)) {}
  ~PageFrame() override { g_object_unref(frame_); }

  bool IsValid() override { return valid_; }
  bool IsMain() override { return webkit_frame_is_main_frame(frame_) != FALSE; }
  int64_t GetIdentifier() override { return static_cast<int64_t>(id_); }
  CefString GetName() override { return {}; }
  CefString GetURL() override {
    const char* uri = webkit_frame_get_uri(frame_);
    return uri ? uri : "";
  }
  CefRefPtr<CefFrame> GetParent() override { return nullptr; }
  CefRefPtr<CefBrowser> GetBrowser() override;
  void LoadURL(const CefString& url) override {
    Run("location.href = decodeURIComponent('" + CefURIEncode(url, false).ToString() + "')", nullptr);
  }
  void ExecuteJavaScript(const CefString& code, const CefString&, int) override { Run(code.ToString(), nullptr); }
  void GetText(CefRefPtr<CefStringVisitor> visitor) override {
    Run("document.body ? document.body.innerText : ''", visitor);
  }
  void GetSource(CefRefPtr<CefStringVisitor> visitor) override {
    Run("document.documentElement ? document.documentElement.outerHTML : ''", visitor);
  }
  // Script values belong to the renderer thread, so other threads get null.
  CefRefPtr<CefV8Context> GetV8Context() override { return IsRendererThread() ? context : nullptr; }
  void SendProcessMessage(CefProcessId target, CefRefPtr<CefProcessMessage> message) override;

  void Invalidate() { valid_ = false; }

  CefRefPtr<ContextImpl> context;

 private:
  // Evaluates at once, so a visitor is called before this returns. A script that throws, or gives
  // something other than a string, yields an empty string. Without a live context it returns
  // before the visitor is reached.
  void Run(const std::string& code, CefRefPtr<CefStringVisitor> visitor) {
    if (!context || !context->IsValid()) return;
    CefRefPtr<CefV8Value> result;
    CefRefPtr<CefV8Exception> exception;
    context->Eval(code, GetURL(), 0, result, exception);
    if (visitor) visitor->Visit(result && result->IsString() ? result->GetStringValue() : CefString());
  }

  std::weak_ptr<PageBrowser> browser_;
  WebKitFrame* frame_;
  guint64 id_;
  bool valid_ = true;
};

class PageBrowser : public CefBrowser, public std::enable_shared_from_this<PageBrowser> {
 public:
  // The page's own id serves until the client's first message brings another one through Adopt.
  explicit PageBrowser(WebKitWebPage* page) : page_(page), id_(static_cast<int>(webkit_web_page_get_id(page))) {}

  int GetIdentifier() override { return id_; }
  CefRefPtr<CefBrowserHost> GetHost() override { return nullptr; }
  // Null until FrameOf has seen a main frame, and again once the page is gone.
  CefRefPtr<CefFrame> GetMainFrame() override {
    auto it = frames_.find(mainId_);
    return page_ && it != frames_.end() ? it->second : nullptr;
  }
  CefRefPtr<CefFrame> GetFrame(int64_t identifier) override {
    auto it = frames_.find(static_cast<guint64>(identifier));
    return it == frames_.end() ? nullptr : it->second;
  }
  std::vector<int64_t> GetFrameIdentifiers() override {
    std::vector<int64_t> ids;
    for (auto& [id, f] : frames_) ids.push_back(static_cast<int64_t>(id));
    return ids;
  }
  bool IsLoading() override { return false; }
  void StopLoad() override {}
  void Reload() override {}
  bool IsSame(CefRefPtr<CefBrowser> that) override { return that.get() == this; }

  // Makes the frame's object on first sight and returns the same one afterwards. mainId_ is set on
  // each sight, so it follows when another frame becomes the main one. weak_from_this needs the
  // browser to be held by a shared_ptr already.
  CefRefPtr<PageFrame> FrameOf(WebKitFrame* frame) {
    if (!frame) return nullptr;
    const guint64 id = webkit_frame_get_id(frame);
    auto& entry = frames_[id];
    if (!entry) entry = std::make_shared<PageFrame>(weak_from_this(), frame);
    if (webkit_frame_is_main_frame(frame)) mainId_ = id;
    return entry;
  }
  WebKitWebPage* page() const { return page_; }
  // The client names the browser in its messages; its name wins.
  void Adopt(int id) {
    if (id > 0) id_ = id;
  }
  // page_ is not owned, so it must be cleared when the page dies. The frames stay in the map for
  // those who still hold the browser, but refuse to send.
  void PageGone() {
    page_ = nullptr;
    for (auto& [id, f] : frames_) f->Invalidate();
  }
  std::map<guint64, CefRefPtr<PageFrame>>& frames() { return frames_; }

 private:
  WebKitWebPage* page_;
  int id_;
  guint64 mainId_ = 0;
  std::map<guint64, CefRefPtr<PageFrame>> frames_;
};

CefRefPtr<CefBrowser> PageFrame::GetBrowser() { return browser_.lock(); }

gboolean OnPageMessage(WebKitWebPage* page, WebKitUserMessage* message, gpointer);

// The client may answer a message on the message's own reply (one round trip instead of two
// messages); the answer is taken as a message of its own.
void OnReply(GObject* source, GAsyncResult* result, gpointer) {
  auto* page = WEBKIT_WEB_PAGE(source);
  WebKitUserMessage* reply = webkit_web_page_send_message_to_view_finish(page, result, nullptr);
  if (!reply) return;  // not answered that way
  g_object_ref_sink(reply);
  OnPageMessage(page, reply, nullptr);
  g_object_unref(reply);
}

// Messages go to the client only; another target, a dead page or an invalid frame drops them
// silently. The id sent is the one adopted from the client, so it can match the message to its own
// browser.
void PageFrame::SendProcessMessage(CefProcessId target, CefRefPtr<CefProcessMessage> message) {
  auto browser = browser_.lock();
  if (target != PID_BROWSER || !browser || !browser->page() || !message || !valid_) return;
  FrameRef ref{browser->GetIdentifier(), GetIdentifier(), IsMain(), GetURL().ToString()};
  webkit_web_page_send_message_to_view(browser->page(), ToUserMessage(ref, *message), nullptr, &OnReply, nullptr);
}

// The context leaves the frame and the lookup map first, so neither leads to it during the
// callback. It is still valid in OnContextReleased and is invalidated only afterwards. A frame
// without a context is skipped, which makes a second call harmless.
void ReleaseContext(const CefRefPtr<PageBrowser>& browser, const CefRefPtr<PageFrame>& frame) {
  auto old = frame->context;
  if (!old) return;
  frame->context.reset();
  S().contexts.erase(old->jsc());
  if (S().handler) S().handler->OnContextReleased(browser, frame, old);
  old->Invalidate();
}

// Tells the handler where the focus went: an editable node, another node, or none.
class FocusReporter : public CefV8Handler {
 public:
  // Arguments are whether a node has the focus and whether it is editable: (true, false) reports a
  // node that is not editable, (false, false) reports null. The frame comes from the current
  // context, so the reporter itself keeps no state.
  bool Execute(const CefString&, CefRefPtr<CefV8Value>, const CefV8ValueList& arguments, CefRefPtr<CefV8Value>&,
               CefString&) override {
    auto context = CefV8Context::GetCurrentContext();
    if (!context || arguments.size() < 2 || !S().handler) return true;
    CefRefPtr<CefDOMNode> node;
    if (arguments[0]->GetBoolValue()) node = std::make_shared<CefDOMNode>(arguments[1]->GetBoolValue());
    S().handler->OnFocusedNodeChanged(context->GetBrowser(), context->GetFrame(), node);
    return true;
  }
};

// Evaluates to a function that takes the reporter as its argument, so the page gets no global for
// it. Focusout counts only without a relatedTarget, since a move between nodes is reported by the
// focusin that follows. The pieces join without line breaks, so a // comment inside would swallow
// the rest.
constexpr char kFocusWatch[] =
    "(function(report) {"
    "  function editable(n) {"
    "    if (!n) return false;"
    "    if (n.isContentEditable) return true;"
    "    var tag = (n.tagName || '').toLowerCase();"
    "    if (tag === 'textarea') return !n.readOnly && !n.disabled;"
    "    if (tag !== 'input') return false;"
    "    var type = (n.type || 'text').toLowerCase();"
    "    return ['button', 'checkbox', 'radio', 'submit', 'reset', 'image', 'file', 'hidden', 'range', 'color']"
    "        .indexOf(type) < 0 && !n.readOnly && !n.disabled;"
    "  }"
    "  window.addEventListener('focusin', function(e) { report(true, editable(e.target)); }, true);"
    "  window.addEventListener('focusout', function(e) { if (!e.relatedTarget) report(false, false); }, true);"
    "})";

// Runs once for each new context, before the handler hears of it. The context must be entered
// throughout, because new values and functions are made in the current one.
void RunExtensions(const CefRefPtr<ContextImpl>& context) {
  JSCContext* jsc = context->jsc();
  context->Enter();
  for (const auto& extension : S().extensions) {
    auto natives = CefV8Value::CreateObject();
    for (const auto& name : extension.script.natives)
      natives->SetValue(name, CefV8Value::CreateFunction(name, extension.handler));
    // The natives are reached only through the scope of the extension's own code.
    JSCValue* global = jsc_context_get_global_object(jsc);
    jsc_value_object_set_property(global, "__zuExtensionNatives", static_cast<JSCValue*>(natives->EngineValue()));
    // The with block lets the body call its natives by bare name, and its functions keep that
    // scope after the property is deleted below. The line break before the closing brace ends a
    // trailing // comment in the body. Strict code does not allow with, so this wrapper must stay
    // sloppy.
    const std::string code = "with (__zuExtensionNatives) {\n" + extension.script.body + "\n}";
    JSCValue* result = jsc_context_evaluate_with_source_uri(jsc, code.c_str(), static_cast<gssize>(code.size()),
                                                            extension.name.c_str(), 1);
    // A failing extension is logged and its exception cleared, so the next one starts clean.
    if (JSCException* e = jsc_context_get_exception(jsc)) {
      g_warning("extension %s: %s", extension.name.c_str(), jsc_exception_get_message(e));
      jsc_context_clear_exception(jsc);
    }
    if (result) g_object_unref(result);
    jsc_value_object_delete_property(global, "__zuExtensionNatives");
    g_object_unref(global);
  }
  CefRefPtr<CefV8Value> watch;
  CefRefPtr<CefV8Exception> exception;
  if (context->Eval(kFocusWatch, "zu-engine", 1, watch, exception) && watch && watch->IsFunction())
    watch->ExecuteFunction(nullptr, {CefV8Value::CreateFunction("report", std::make_shared<FocusReporter>())});
  context->Exit();
}

// Called when a frame gets a fresh window object for a new document. The old context is released
// before the new one takes its place, so the handler sees release and creation in that order.
void OnWindowObjectCleared(WebKitScriptWorld* world, WebKitWebPage* page, WebKitFrame* frame, gpointer) {
  auto it = S().pages.find(webkit_web_page_get_id(page));
  if (it == S().pages.end()) return;
  auto browser = it->second;
  auto pageFrame = browser->FrameOf(frame);
  ReleaseContext(browser, pageFrame);
  auto context =
      std::make_shared<ContextImpl>(webkit_frame_get_js_context_for_script_world(frame, world), browser, pageFrame);
  pageFrame->context = context;
  // Registered before any script runs, so that natives called from the extensions can find their
  // context.
  S().contexts[context->jsc()] = context;
  RunExtensions(context);
  // Comes last: what the extensions define is already there when the handler looks at the context.
  if (S().handler) S().handler->OnContextCreated(browser, pageFrame, context);
}

// FALSE leaves a foreign message to other listeners. TRUE claims one of ours, even when it is
// dropped for lack of a page, handler or frame.
gboolean OnPageMessage(WebKitWebPage* page, WebKitUserMessage* message, gpointer) {
  auto envelope = FromUserMessage(message);
  if (!envelope) return FALSE;
  auto it = S().pages.find(webkit_web_page_get_id(page));
  if (it == S().pages.end() || !S().handler) return TRUE;
  auto browser = it->second;
  // Done before the dispatch, so messages the handler sends from its callback already carry the
  // client's id.
  browser->Adopt(envelope->frame.browserId);
  // The main flag beats the id, since a client may send id 0 for the main frame. Frames are
  // recorded at their first window object, so a message that comes sooner finds none.
  CefRefPtr<CefFrame> frame =
      envelope->frame.isMain ? browser->GetMainFrame() : browser->GetFrame(envelope->frame.frameId);
  if (!frame) return TRUE;
  S().handler->OnProcessMessageReceived(browser, frame, PID_BROWSER, envelope->message);
  return TRUE;
}

// A weak notification: the page is already being disposed of, so the id stored with it is used
// instead of the object.
void OnPageGone(gpointer data, GObject* page) {
  const guint64 id = GPOINTER_TO_SIZE(data);
  (void)page;
  auto it = S().pages.find(id);
  if (it == S().pages.end()) return;
  auto browser = it->second;
  // The local pointer keeps the browser alive through the callbacks below. Its contexts are
  // released first, then the frames become invalid, and the handler hears of the browser's end
  // last.
  S().pages.erase(it);
  for (auto& [frameId, frame] : browser->frames()) ReleaseContext(browser, frame);
  browser->PageGone();
  if (S().handler) S().handler->OnBrowserDestroyed(browser);
}

void OnPageCreated(WebKitWebExtension*, WebKitWebPage* page, gpointer) {
  auto browser = std::make_shared<PageBrowser>(page);
  const guint64 id = webkit_web_page_get_id(page);
  S().pages[id] = browser;
  g_signal_connect(page, "user-message-received", G_CALLBACK(&OnPageMessage), nullptr);
  g_object_weak_ref(G_OBJECT(page), &OnPageGone, GSIZE_TO_POINTER(id));
  // The browser has no frames yet, so GetMainFrame returns null in this callback.
  if (S().handler) S().handler->OnBrowserCreated(browser, nullptr);
}

}  // namespace

bool IsRenderer() { return S().running; }
bool IsRendererThread() { return S().running && std::this_thread::get_id() == S().thread; }

// False means the task was dropped; true says it was queued, not that it has run.
bool PostToRenderer(CefTask task) {
  if (!S().running) return false;
  PostToMainLoop(std::move(task));
  return true;
}

// Takes over the caller's reference to the context; the destructor gives it back.
ContextImpl::ContextImpl(JSCContext* context, std::weak_ptr<CefBrowser> browser, std::weak_ptr<CefFrame> frame)
    : context_(context), browser_(std::move(browser)), frame_(std::move(frame)) {}

ContextImpl::~ContextImpl() {
  if (context_) g_object_unref(context_);
}

CefRefPtr<CefV8Value> ContextImpl::GetGlobal() {
  if (!valid_) return nullptr;
  JSCValue* global = jsc_context_get_global_object(context_);
  auto value = std::make_shared<CefV8Value>(global);
  g_object_unref(global);
  return value;
}

// Each successful Enter needs one Exit. After a false return nothing was pushed, and an Exit would
// then remove an earlier entry of the same context.
bool ContextImpl::Enter() {
  if (!valid_ || !IsRendererThread()) return false;
  tEntered.push_back(shared_from_this());
  return true;
}

// Removes the innermost entry of this context, even when another lies above it: from A, B, A an
// Exit of A leaves A, B. Validity is not checked, so a context invalidated while entered can still
// be left.
bool ContextImpl::Exit() {
  for (auto it = tEntered.rbegin(); it != tEntered.rend(); ++it)
    if (it->get() == this) {
      // vector::erase needs a forward iterator; the base of the next reverse position names the
      // same element.
      tEntered.erase(std::next(it).base());
      return true;
    }
  return false;
}

bool ContextImpl::Eval(const CefString& code, const CefString& scriptUrl, int startLine, CefRefPtr<CefV8Value>& retval,
                       CefRefPtr<CefV8Exception>& exception) {
  if (!valid_) return false;
  // An exception left from earlier would be taken for one thrown by this script.
  jsc_context_clear_exception(context_);
  const std::string text = code.ToString();
  JSCValue* result = jsc_context_evaluate_with_source_uri(context_, text.c_str(), static_cast<gssize>(text.size()),
                                                          scriptUrl.ToString().c_str(), static_cast<guint>(startLine));
  if (JSCException* e = jsc_context_get_exception(context_)) {
    exception = std::make_shared<CefV8Exception>(jsc_exception_get_message(e));
    jsc_context_clear_exception(context_);
    // On failure retval stays as the caller passed it; only exception is set.
    if (result) g_object_unref(result);
    return false;
  }
  retval = result ? std::make_shared<CefV8Value>(result) : nullptr;
  if (result) g_object_unref(result);
  return true;
}

// The cast holds because both sources of the current context, tEntered and the contexts map, are
// filled with ContextImpl objects only.
JSCContext* CurrentJsc() {
  if (auto current = CefV8Context::GetCurrentContext()) return static_cast<ContextImpl*>(current.get())->jsc();
  return nullptr;
}

}  // namespace zu::cef::renderer

CefRefPtr<CefV8Context> CefV8Context::GetCurrentContext() {
  using namespace zu::cef::renderer;
  // An entered context wins over the one whose script is running. With neither,
  // jsc_context_get_current gives null, which matches no entry.
  if (!tEntered.empty()) return tEntered.back();
  if (!IsRendererThread()) return nullptr;
  JSCContext* running = jsc_context_get_current();
  auto it = S().contexts.find(running);
  return it == S().contexts.end() ? nullptr : it->second.lock();
}

// The script is prepared once here and run later in each new context. For a name already taken the
// first registration stays.
bool CefRegisterExtension(const CefString& extensionName, const CefString& javascriptCode,
                          CefRefPtr<CefV8Handler> handler) {
  using namespace zu::cef::renderer;
  if (!IsRendererThread() || !S().registering || extensionName.empty()) return false;
  for (const auto& e : S().extensions)
    if (e.name == extensionName.ToString()) return false;
  S().extensions.push_back(
      {extensionName.ToString(), zu::cef::PrepareExtension(javascriptCode.ToString()), std::move(handler)});
  return true;
}

void CefStartRenderer(void* webExtension, CefRefPtr<CefApp> application) {
  using namespace zu::cef::renderer;
  auto& s = S();
  if (s.running || !webExtension) return;
  // Set before the application's callbacks, because CefRegisterExtension checks the running flag
  // and the thread.
  s.running = true;
  s.thread = std::this_thread::get_id();
  s.app = application;
  if (application) {
    application->OnBeforeCommandLineProcessing("renderer", std::make_shared<CefCommandLine>());
    CefSchemeRegistrar registrar;
    application->OnRegisterCustomSchemes(&registrar);
    s.handler = application->GetRenderProcessHandler();
  }
  if (s.handler) {
    s.registering = true;
    s.handler->OnWebKitInitialized();
    s.registering = false;
  }
  // Connected last, so a page cannot appear before the handler and the extensions are in place.
  g_signal_connect(WEBKIT_WEB_EXTENSION(webExtension), "page-created", G_CALLBACK(&OnPageCreated), nullptr);
  g_signal_connect(webkit_script_world_get_default(), "window-object-cleared", G_CALLBACK(&OnWindowObjectCleared),
                   nullptr);
}
