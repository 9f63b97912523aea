// The renderer side, inside the engine's web process: pages as browsers, their
// frames, script contexts and the process messages to the client.
#pragma once

#include <jsc/jsc.h>

#include "cef/app.h"
#include "cef/browser.h"

namespace zu::cef::renderer {

// This process is a web process running the renderer side.
bool IsRenderer();
bool IsRendererThread();
bool PostToRenderer(CefTask task);

class ContextImpl : public CefV8Context {
 public:
  ContextImpl(JSCContext* context, std::weak_ptr<CefBrowser> browser, std::weak_ptr<CefFrame> frame);
  ~ContextImpl() override;
  CefRefPtr<CefBrowser> GetBrowser() override { return browser_.lock(); }
  CefRefPtr<CefFrame> GetFrame() override { return frame_.lock(); }
  CefRefPtr<CefV8Value> GetGlobal() override;
  bool IsValid() override { return valid_; }
  bool Enter() override;
  bool Exit() override;
  bool Eval(const CefString& code, const CefString& scriptUrl, int startLine, CefRefPtr<CefV8Value>& retval,
            CefRefPtr<CefV8Exception>& exception) override;
  void Invalidate() { valid_ = false; }
  JSCContext* jsc() const { return context_; }

 private:
  JSCContext* context_;
  std::weak_ptr<CefBrowser> browser_;
  std::weak_ptr<CefFrame> frame_;
  bool valid_ = true;
};

// The engine context values are made in: the current context's, else the
// one whose script is running (null outside any).
JSCContext* CurrentJsc();

}  // namespace zu::cef::renderer
