// Browsers and their hosts: creation, loading state, DevTools and closing.
#include "engine.h"

#include "win/window.h"

namespace zu::cef {

BrowserImpl::BrowserImpl(int id, CefRefPtr<CefClient> client) : id_(id), client_(std::move(client)) {}

void BrowserImpl::Init(const CefRefPtr<BrowserImpl>& self) {
  host_ = std::make_shared<HostImpl>(self);
  main_ = NewFrame({}, "");
}

CefRefPtr<FrameImpl> BrowserImpl::NewFrame(std::weak_ptr<FrameImpl> parent, const std::string& name) {
  std::lock_guard lock(mutex_);
  // Frame ids carry the browser id in their high half, as the engine's do.
  const int64_t id = (static_cast<int64_t>(id_) << 32) | nextFrame_++;
  auto frame = std::make_shared<FrameImpl>(weak_from_this(), id, std::move(parent), name);
  frames_[id] = frame;
  return frame;
}

void BrowserImpl::RemoveFrame(int64_t id) {
  std::lock_guard lock(mutex_);
  frames_.erase(id);
}

CefRefPtr<FrameImpl> BrowserImpl::MainFrame() {
  std::lock_guard lock(mutex_);
  return closed_ ? nullptr : main_;
}

CefRefPtr<CefFrame> BrowserImpl::GetMainFrame() { return MainFrame(); }

CefRefPtr<CefFrame> BrowserImpl::GetFrame(int64_t identifier) {
  std::lock_guard lock(mutex_);
  auto it = frames_.find(identifier);
  return it == frames_.end() || closed_ ? nullptr : it->second;
}

std::vector<int64_t> BrowserImpl::GetFrameIdentifiers() {
  std::lock_guard lock(mutex_);
  std::vector<int64_t> ids;
  for (auto& [id, f] : frames_) ids.push_back(id);
  return ids;
}

bool BrowserImpl::IsLoading() {
  std::vector<CefRefPtr<FrameImpl>> frames;
  {
    std::lock_guard lock(mutex_);
    for (auto& [id, f] : frames_) frames.push_back(f);
  }
  for (auto& f : frames)
    if (f->Loading()) return true;
  return false;
}

void BrowserImpl::StopLoad() {
  auto engine = Engine::Current();
  if (!engine) return;
  engine->ui.Post([self = shared_from_this()] {
    std::vector<CefRefPtr<FrameImpl>> frames;
    {
      std::lock_guard lock(self->mutex_);
      for (auto& [id, f] : self->frames_) frames.push_back(f);
    }
    for (auto& f : frames) f->StopOnUi(true);
    self->UpdateLoadingState();
  });
}

void BrowserImpl::Reload() {
  if (auto main = MainFrame()) main->LoadURL(main->GetURL());
}

void BrowserImpl::SetWindow(HWND hwnd) {
  std::lock_guard lock(mutex_);
  hwnd_ = hwnd;
}

HWND BrowserImpl::Window() {
  std::lock_guard lock(mutex_);
  return hwnd_;
}

bool BrowserImpl::Closed() {
  std::lock_guard lock(mutex_);
  return closed_;
}

void BrowserImpl::UpdateLoadingState() {
  const bool loading = IsLoading();
  {
    std::lock_guard lock(mutex_);
    if (closed_ || loading == loadingReported_) return;
    loadingReported_ = loading;
  }
  if (auto load = client_ ? client_->GetLoadHandler() : nullptr)
    load->OnLoadingStateChange(shared_from_this(), loading, false, false);
}

void BrowserImpl::CloseOnUi() {
  {
    std::lock_guard lock(mutex_);
    if (closing_ || closed_) return;
  }
  auto life = client_ ? client_->GetLifeSpanHandler() : nullptr;
  // True: the client closes the window itself; the browser closes with it.
  if (life && life->DoClose(shared_from_this())) return;
  HWND hwnd;
  {
    std::lock_guard lock(mutex_);
    closing_ = true;
    hwnd = hwnd_;
  }
  if (hwnd) DestroyWindow(hwnd);
  FinishCloseOnUi();
}

void BrowserImpl::FinishCloseOnUi() {
  std::vector<CefRefPtr<FrameImpl>> frames;
  {
    std::lock_guard lock(mutex_);
    if (closed_) return;
    closing_ = closed_ = true;
    for (auto& [id, f] : frames_) frames.push_back(f);
  }
  for (auto& f : frames) f->StopOnUi(false);
  auto engine = Engine::Current();
  if (engine) {
    engine->renderer.Post([engine, frames, self = shared_from_this()] {
      for (auto& f : frames) f->ReplaceContext(false);
      if (auto handler = engine->RenderHandler()) handler->OnBrowserDestroyed(self);
    });
  }
  for (auto& f : frames) f->Detach();
  if (auto life = client_ ? client_->GetLifeSpanHandler() : nullptr) life->OnBeforeClose(shared_from_this());
  if (engine) engine->RemoveBrowser(id_);
  {
    std::lock_guard lock(mutex_);
    hwnd_ = nullptr;
  }
}

CefRefPtr<CefBrowser> HostImpl::GetBrowser() { return browser_.lock(); }

HWND HostImpl::GetWindowHandle() {
  auto b = browser_.lock();
  return b ? b->Window() : nullptr;
}

void HostImpl::CloseBrowser(bool) {
  auto engine = Engine::Current();
  auto b = browser_.lock();
  if (!engine || !b) return;
  if (engine->ui.IsCurrent())
    b->CloseOnUi();
  else
    engine->ui.Post([b] { b->CloseOnUi(); });
}

void HostImpl::ShowDevTools(const CefWindowInfo& windowInfo, CefRefPtr<CefClient> client, const CefBrowserSettings&,
                            const CefPoint&) {
  auto engine = Engine::Current();
  auto b = browser_.lock();
  if (!engine || !b) return;
  engine->ui.Post([engine, b, windowInfo, client] {
    if (b->Closed()) return;
    if (b->devtools && !b->devtools->Closed()) {
      BringWindowToTop(b->devtools->Window());
      return;
    }
    b->devtools = engine->CreateBrowserOnUi(windowInfo, client, "devtools://devtools/inspector.html");
  });
}

bool HostImpl::HasDevTools() {
  auto b = browser_.lock();
  return b && b->devtools && !b->devtools->Closed();
}

}  // namespace zu::cef

bool CefBrowserHost::CreateBrowser(const CefWindowInfo& windowInfo, CefRefPtr<CefClient> client, const CefString& url,
                                   const CefBrowserSettings&, CefRefPtr<CefDictionaryValue>,
                                   CefRefPtr<CefRequestContext>) {
  auto engine = zu::cef::Engine::Current();
  if (!engine || !client) return false;
  if (windowInfo.parent_window && !IsWindow(windowInfo.parent_window)) return false;
  const std::string address = url.empty() ? "about:blank" : url.ToString();
  return engine->ui.Post(
      [engine, windowInfo, client, address] { engine->CreateBrowserOnUi(windowInfo, client, address); });
}
