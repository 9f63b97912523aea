// Frames: navigation, documents, script contexts and process messages.
#include <thread>

#include "document.h"
#include "engine.h"
#include "json.h"

namespace zu::cef {
namespace {

thread_local std::vector<CefRefPtr<CefV8Context>> tContextStack;

}  // namespace

ContextImpl::ContextImpl(std::weak_ptr<BrowserImpl> browser, std::weak_ptr<FrameImpl> frame)
    : browser_(std::move(browser)), frame_(std::move(frame)), global_(CefV8Value::CreateObject()) {
  global_->SetValue("JSON", MakeJsonObject());
}

CefRefPtr<CefBrowser> ContextImpl::GetBrowser() { return browser_.lock(); }
CefRefPtr<CefFrame> ContextImpl::GetFrame() { return frame_.lock(); }

bool ContextImpl::Enter() {
  if (!valid_) return false;
  tContextStack.push_back(shared_from_this());
  return true;
}

bool ContextImpl::Exit() {
  for (auto it = tContextStack.rbegin(); it != tContextStack.rend(); ++it)
    if (it->get() == this) {
      tContextStack.erase(std::next(it).base());
      return true;
    }
  return false;
}

FrameImpl::FrameImpl(std::weak_ptr<BrowserImpl> browser, int64_t id, std::weak_ptr<FrameImpl> parent, std::string name)
    : browser_(std::move(browser)), id_(id), parent_(parent), hasParent_(!parent.expired()), name_(std::move(name)) {}

bool FrameImpl::IsValid() {
  std::lock_guard lock(mutex_);
  return valid_;
}

CefString FrameImpl::GetURL() {
  std::lock_guard lock(mutex_);
  return url_;
}

CefRefPtr<CefBrowser> FrameImpl::GetBrowser() { return browser_.lock(); }

bool FrameImpl::Loading() {
  std::lock_guard lock(mutex_);
  return loading_;
}

std::vector<std::string> FrameImpl::Scripts() {
  std::lock_guard lock(mutex_);
  return scripts_;
}

std::string FrameImpl::Source() {
  std::lock_guard lock(mutex_);
  return source_;
}

void FrameImpl::LoadURL(const CefString& url) {
  auto engine = Engine::Current();
  if (!engine || !IsValid()) return;
  engine->ui.Post([self = shared_from_this(), address = url.ToString()] { self->NavigateOnUi(address); });
}

void FrameImpl::ExecuteJavaScript(const CefString& code, const CefString&, int) {
  std::lock_guard lock(mutex_);
  if (valid_) scripts_.push_back(code.ToString());
}

void FrameImpl::GetText(CefRefPtr<CefStringVisitor> visitor) {
  auto engine = Engine::Current();
  if (!engine || !visitor) return;
  engine->ui.Post([self = shared_from_this(), visitor] { visitor->Visit(HtmlToText(self->Source())); });
}

void FrameImpl::GetSource(CefRefPtr<CefStringVisitor> visitor) {
  auto engine = Engine::Current();
  if (!engine || !visitor) return;
  engine->ui.Post([self = shared_from_this(), visitor] { visitor->Visit(self->Source()); });
}

CefRefPtr<CefV8Context> FrameImpl::GetV8Context() {
  auto engine = Engine::Current();
  if (!engine || !engine->renderer.IsCurrent()) return nullptr;
  return context_;
}

void FrameImpl::SendProcessMessage(CefProcessId target, CefRefPtr<CefProcessMessage> message) {
  auto engine = Engine::Current();
  auto browser = browser_.lock();
  if (!engine || !browser || !message || !IsValid()) return;
  auto copy = message->Copy();
  auto self = shared_from_this();
  if (target == PID_BROWSER) {
    engine->ui.Post([browser, self, copy] {
      if (browser->Closed() || !self->IsValid()) return;
      if (auto client = browser->Client()) client->OnProcessMessageReceived(browser, self, PID_RENDERER, copy);
    });
  } else {
    engine->renderer.Post([engine, browser, self, copy] {
      if (!self->IsValid()) return;
      if (auto handler = engine->RenderHandler()) handler->OnProcessMessageReceived(browser, self, PID_BROWSER, copy);
    });
  }
}

void FrameImpl::StopOnUi(bool reportAbort) {
  std::string url;
  {
    std::lock_guard lock(mutex_);
    if (!loading_) return;
    loading_ = false;
    ++generation_;
    if (cancel_) cancel_->store(true);
    url = pendingUrl_;
  }
  auto browser = browser_.lock();
  if (!reportAbort || !browser) return;
  if (auto load = browser->Client() ? browser->Client()->GetLoadHandler() : nullptr)
    load->OnLoadError(browser, shared_from_this(), ERR_ABORTED, "ERR_ABORTED", url);
}

void FrameImpl::NavigateOnUi(const std::string& url) {
  auto engine = Engine::Current();
  auto browser = browser_.lock();
  if (!engine || !browser || browser->Closed() || !IsValid()) return;
  // A new navigation aborts the one in flight.
  StopOnUi(true);
  auto self = shared_from_this();
  if (auto request = browser->Client() ? browser->Client()->GetRequestHandler() : nullptr)
    if (request->OnBeforeBrowse(browser, self, url, false, false)) {
      if (auto load = browser->Client()->GetLoadHandler())
        load->OnLoadError(browser, self, ERR_ABORTED, "ERR_ABORTED", url);
      return;
    }
  uint64_t generation;
  std::shared_ptr<std::atomic<bool>> cancel = std::make_shared<std::atomic<bool>>(false);
  {
    std::lock_guard lock(mutex_);
    generation = ++generation_;
    loading_ = true;
    pendingUrl_ = url;
    cancel_ = cancel;
  }
  browser->UpdateLoadingState();
  BeginWork();
  std::thread([engine, self, url, generation, cancel] {
    FetchResult result = Fetch(url, *cancel, engine->cookies, engine->settings.accept_language_list.ToString());
    engine->ui.Post([self, generation, result] { self->OnFetched(generation, result); });
    EndWork();
  }).detach();
}

void FrameImpl::OnFetched(uint64_t generation, const FetchResult& result) {
  {
    std::lock_guard lock(mutex_);
    if (generation != generation_ || !valid_) return;  // superseded or stopped
  }
  // A failed load commits an empty document at the failed address.
  Commit(generation, result, result.error != 0);
}

void FrameImpl::Commit(uint64_t generation, const FetchResult& result, bool failed) {
  auto engine = Engine::Current();
  if (!engine) return;
  std::vector<CefRefPtr<FrameImpl>> oldChildren;
  {
    std::lock_guard lock(mutex_);
    url_ = result.url;
    source_ = failed ? std::string() : result.body;
  }
  oldChildren.swap(children_);
  for (auto& child : oldChildren) {
    child->StopOnUi(false);
    child->Detach();
  }
  auto self = shared_from_this();
  engine->renderer.Post([engine, self, oldChildren, generation, result, failed] {
    for (auto& child : oldChildren) child->ReplaceContext(false);
    self->ReplaceContext(true);
    engine->ui.Post([self, generation, result, failed] { self->AfterCommit(generation, result, failed); });
  });
}

void FrameImpl::AfterCommit(uint64_t generation, const FetchResult& result, bool failed) {
  auto browser = browser_.lock();
  {
    std::lock_guard lock(mutex_);
    if (generation != generation_ || !valid_ || !browser) return;
    loading_ = false;
  }
  auto self = shared_from_this();
  auto client = browser->Client();
  auto load = client ? client->GetLoadHandler() : nullptr;
  if (failed) {
    if (load) load->OnLoadError(browser, self, static_cast<CefErrorCode>(result.error), result.errorText, result.url);
    browser->UpdateLoadingState();
    return;
  }
  if (IsMain())
    if (auto display = client ? client->GetDisplayHandler() : nullptr) {
      display->OnAddressChange(browser, self, result.url);
      const std::string title = HtmlTitle(result.body);
      display->OnTitleChange(browser, title.empty() ? result.url : title);
    }
  if (load) load->OnLoadStart(browser, self, TT_EXPLICIT);
  if (load) load->OnLoadEnd(browser, self, result.status);
  for (const auto& src : HtmlFrameSources(result.body)) {
    auto child = browser->NewFrame(self, "");
    children_.push_back(child);
    child->NavigateOnUi(ResolveUrl(result.url, src));
  }
  browser->UpdateLoadingState();
}

void FrameImpl::Detach() {
  {
    std::lock_guard lock(mutex_);
    valid_ = false;
  }
  if (auto browser = browser_.lock()) browser->RemoveFrame(id_);
  for (auto& child : children_) child->Detach();
}

void FrameImpl::ReplaceContext(bool makeNew) {
  auto engine = Engine::Current();
  auto browser = browser_.lock();
  auto handler = engine ? engine->RenderHandler() : nullptr;
  auto self = shared_from_this();
  if (context_) {
    auto old = context_;
    context_.reset();
    if (handler) handler->OnContextReleased(browser, self, old);
    old->Invalidate();
  }
  if (!makeNew || !engine) return;
  auto context = std::make_shared<ContextImpl>(browser, self);
  context_ = context;
  for (const auto& extension : engine->extensions)
    if (extension.installer) {
      context->Enter();
      extension.installer(context, extension.handler);
      context->Exit();
    }
  if (handler) handler->OnContextCreated(browser, self, context);
}

}  // namespace zu::cef

CefRefPtr<CefV8Context> CefV8Context::GetCurrentContext() {
  return zu::cef::tContextStack.empty() ? nullptr : zu::cef::tContextStack.back();
}
