// Frames of the client's process: the main frame, and proxies of the frames
// the renderer side sent messages from.
#include "browser_impl.h"
#include "engine.h"

namespace zu::cef {
namespace {

constexpr char kEngineWorld[] = "zu-engine";

}  // namespace

bool FrameImpl::IsValid() {
  std::lock_guard lock(mutex_);
  return valid_;
}

int64_t FrameImpl::GetIdentifier() {
  std::lock_guard lock(mutex_);
  return id_;
}

CefString FrameImpl::GetURL() {
  if (main_)
    if (auto b = browser_.lock()) return b->Url();
  std::lock_guard lock(mutex_);
  return url_;
}

CefRefPtr<CefBrowser> FrameImpl::GetBrowser() { return browser_.lock(); }

void FrameImpl::Update(int64_t id, const std::string& url) {
  std::lock_guard lock(mutex_);
  if (id != 0) id_ = id;
  if (!main_) url_ = url;
}

void FrameImpl::Invalidate() {
  std::lock_guard lock(mutex_);
  valid_ = false;
}

void FrameImpl::LoadURL(const CefString& url) {
  auto engine = Engine::Current();
  auto browser = browser_.lock();
  if (!engine || !browser || !IsValid()) return;
  if (!main_) {
    // The engine navigates sub-frames from their own document only.
    Evaluate("location.href = " + std::string("decodeURIComponent('") + CefURIEncode(url, false).ToString() + "')",
             nullptr, nullptr);
    return;
  }
  engine->ui.Post([browser, address = url.ToString()] { browser->Navigate(address); });
}

void FrameImpl::ExecuteJavaScript(const CefString& code, const CefString&, int) {
  if (!IsValid()) return;
  Evaluate(code.ToString(), nullptr, nullptr);
}

void FrameImpl::Evaluate(const std::string& script, const char* world, CefRefPtr<CefStringVisitor> visitor) {
  auto engine = Engine::Current();
  auto browser = browser_.lock();
  if (!engine || !browser) return;
  if (!main_) {
    // Only the main frame's document is reachable from here; a sub-frame's runs in its renderer.
    return;
  }
  engine->ui.Post([browser, script, world, visitor] {
    browser->Evaluate(script, world, [visitor](std::string text) {
      if (visitor) visitor->Visit(text);
    });
  });
}

void FrameImpl::GetText(CefRefPtr<CefStringVisitor> visitor) {
  if (!visitor) return;
  Evaluate("document.body ? document.body.innerText : ''", kEngineWorld, visitor);
}

void FrameImpl::GetSource(CefRefPtr<CefStringVisitor> visitor) {
  if (!visitor) return;
  Evaluate("document.documentElement ? document.documentElement.outerHTML : ''", kEngineWorld, visitor);
}

void FrameImpl::SendProcessMessage(CefProcessId target, CefRefPtr<CefProcessMessage> message) {
  auto engine = Engine::Current();
  auto browser = browser_.lock();
  if (target != PID_RENDERER || !engine || !browser || !message || !IsValid()) return;
  FrameRef ref;
  ref.frameId = main_ ? 0 : GetIdentifier();
  ref.isMain = main_;
  auto copy = message->Copy();
  // From the UI thread (a reply to a message) it leaves at once.
  if (engine->ui.IsCurrent())
    browser->Send(ref, copy);
  else
    engine->ui.Post([browser, ref, copy] { browser->Send(ref, copy); });
}

}  // namespace zu::cef
