// The application object: engine start settings for every process and the
// renderer side of the call bridge.
#pragma once

#include "js_bridge.h"

namespace Webpane {

// One class serves both process kinds: the engine asks it for the browser or the render handler
// and calls only the methods of that role. The getters use shared_from_this, so the object must be
// owned by a shared_ptr.
class ClientApp : public CefApp,
                  public CefBrowserProcessHandler,
                  public CefRenderProcessHandler,
                  public CefLoadHandler,
                  public std::enable_shared_from_this<ClientApp> {
 public:
  // CefApp
  void OnBeforeCommandLineProcessing(const CefString& processType, CefRefPtr<CefCommandLine> commandLine) override;
  void OnRegisterCustomSchemes(CefSchemeRegistrar* registrar) override;
  CefRefPtr<CefBrowserProcessHandler> GetBrowserProcessHandler() override { return shared_from_this(); }
  CefRefPtr<CefRenderProcessHandler> GetRenderProcessHandler() override { return shared_from_this(); }

  // CefBrowserProcessHandler
  void OnContextInitialized() override;

  // CefRenderProcessHandler
  void OnWebKitInitialized() override;
  void OnBrowserCreated(CefRefPtr<CefBrowser> browser, CefRefPtr<CefDictionaryValue> extraInfo) override;
  // Null means the renderer's load events are not delivered here, although the class derives from
  // CefLoadHandler.
  CefRefPtr<CefLoadHandler> GetLoadHandler() override { return nullptr; }
  void OnContextReleased(CefRefPtr<CefBrowser> browser, CefRefPtr<CefFrame> frame,
                         CefRefPtr<CefV8Context> context) override;
  void OnFocusedNodeChanged(CefRefPtr<CefBrowser> browser, CefRefPtr<CefFrame> frame,
                            CefRefPtr<CefDOMNode> node) override;
  bool OnProcessMessageReceived(CefRefPtr<CefBrowser> browser, CefRefPtr<CefFrame> frame, CefProcessId sourceProcess,
                                CefRefPtr<CefProcessMessage> message) override;

 private:
  // Filled in OnRegisterCustomSchemes and read in OnContextInitialized.
  std::vector<CefString> cookieSchemes_;
  // Made by whichever of OnWebKitInitialized and OnBrowserCreated runs first; null before that, so
  // other users check it.
  std::shared_ptr<CefJSBridge> bridge_;  // renderer thread
  // Last state seen by OnFocusedNodeChanged. It matches the handler's initial editableFocus_, so
  // both sides start at false without a message.
  bool lastEditable_ = false;
};

}  // namespace Webpane
