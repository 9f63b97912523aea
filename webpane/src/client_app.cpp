/*
 * Sets engine switches and cookie schemes at start, and in the renderer connects page scripts to
 * the call bridge. OnWebKitInitialized gives the script extension the same bridge that
 * OnProcessMessageReceived uses, so calls made by pages and replies from the browser process meet
 * in one set of tables.
 */
#include "client_app.h"

#include "js_handler.h"

namespace Webpane {

void ClientApp::OnBeforeCommandLineProcessing(const CefString&, CefRefPtr<CefCommandLine> commandLine) {
  if (!commandLine) return;
  commandLine->AppendSwitch("process-per-site");
  commandLine->AppendSwitch("disable-gpu");
  commandLine->AppendSwitch("disable-gpu-compositing");
  commandLine->AppendSwitchWithValue("--disable-features", "SameSiteByDefaultCookies");
  commandLine->AppendSwitchWithValue("--disable-features", "SameSiteDefaultChecksMethodRigorously");
}

void ClientApp::OnRegisterCustomSchemes(CefSchemeRegistrar*) {
  cookieSchemes_.push_back("http");
  cookieSchemes_.push_back("https");
}

// Relies on OnRegisterCustomSchemes having filled the list, which the engine calls earlier. The
// true argument keeps the engine's default schemes as well.
void ClientApp::OnContextInitialized() {
  if (auto manager = CefCookieManager::GetGlobalManager(nullptr))
    manager->SetSupportedSchemes(cookieSchemes_, true, nullptr);
}

void ClientApp::OnWebKitInitialized() {
  if (!bridge_) bridge_ = std::make_shared<CefJSBridge>();
  CefRegisterExtension(kExtensionName, ExtensionScript(), std::make_shared<CefJSHandler>(bridge_));
}

void ClientApp::OnBrowserCreated(CefRefPtr<CefBrowser>, CefRefPtr<CefDictionaryValue>) {
  if (!bridge_) bridge_ = std::make_shared<CefJSBridge>();
}

// Entries hold references to script objects of this context, so they must go before it does.
void ClientApp::OnContextReleased(CefRefPtr<CefBrowser>, CefRefPtr<CefFrame>, CefRefPtr<CefV8Context> context) {
  if (bridge_) bridge_->RemoveContextEntries(context);
}

// Sends only on a change: moving between two text fields sends nothing, leaving one for a button
// sends false. No focused node counts as not editable.
void ClientApp::OnFocusedNodeChanged(CefRefPtr<CefBrowser>, CefRefPtr<CefFrame> frame, CefRefPtr<CefDOMNode> node) {
  const bool editable = node && node->IsEditable();
  if (editable == lastEditable_) return;
  lastEditable_ = editable;
  if (!frame) return;
  auto message = CefProcessMessage::Create(kFocusedNodeChanged);
  message->GetArgumentList()->SetBool(0, editable);
  frame->SendProcessMessage(PID_BROWSER, message);
}

bool ClientApp::OnProcessMessageReceived(CefRefPtr<CefBrowser> browser, CefRefPtr<CefFrame> frame, CefProcessId,
                                         CefRefPtr<CefProcessMessage> message) {
  const std::string name = message->GetName().ToString();
  auto args = message->GetArgumentList();
  if (name == kExecuteJsCallback)
    return bridge_ && bridge_->OnExecuteJsCallback(args->GetInt(0), args->GetBool(1), args->GetString(2));
  if (name == kCallJsFunction)
    return bridge_ && bridge_->OnCallJsFunction(args->GetString(0), args->GetString(1), browser, frame);
  return false;
}

}  // namespace Webpane
