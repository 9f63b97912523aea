// Test seams: the page's and the user's side of a browser, and records.
#include "cef/test.h"

#include <condition_variable>
#include <future>

#include "engine.h"

namespace zu::cef::test {
namespace {

void RunOn(TaskThread& thread, const std::function<void()>& fn) {
  if (thread.IsCurrent()) {
    fn();
    return;
  }
  std::promise<void> done;
  if (!thread.Post([&] {
        fn();
        done.set_value();
      }))
    return;
  done.get_future().wait();
}

CefRefPtr<BrowserImpl> Find(int browserId) {
  auto engine = Engine::Current();
  return engine ? engine->FindBrowser(browserId) : nullptr;
}

}  // namespace

bool WaitUntilIdle(unsigned timeoutMs) { return WaitForNoWork(timeoutMs); }

void RunOnRenderer(const std::function<void()>& fn) {
  if (auto engine = Engine::Current()) RunOn(engine->renderer, fn);
}

void RunOnUi(const std::function<void()>& fn) {
  if (auto engine = Engine::Current()) RunOn(engine->ui, fn);
}

bool RunInFrame(int browserId, const std::function<void(CefRefPtr<CefV8Context>)>& fn, int64_t frameId) {
  auto browser = Find(browserId);
  if (!browser) return false;
  auto frame = frameId ? browser->GetFrame(frameId) : browser->GetMainFrame();
  if (!frame) return false;
  bool ran = false;
  RunOnRenderer([&] {
    auto context = frame->GetV8Context();
    if (!context || !context->Enter()) return;
    fn(context);
    context->Exit();
    ran = true;
  });
  return ran;
}

std::optional<std::vector<CefMenuModel::Item>> ShowContextMenu(int browserId) {
  auto browser = Find(browserId);
  if (!browser) return std::nullopt;
  std::vector<CefMenuModel::Item> items;
  RunOnUi([&] {
    auto model = std::make_shared<CefMenuModel>();
    model->AddItem(100, "&Back");
    model->AddItem(101, "&Forward");
    model->AddItem(102, "Re&load");
    auto params = std::make_shared<CefContextMenuParams>();
    params->page_url = browser->GetMainFrame() ? browser->GetMainFrame()->GetURL() : CefString();
    if (auto handler = browser->Client()->GetContextMenuHandler())
      handler->OnBeforeContextMenu(browser, browser->GetMainFrame(), params, model);
    items = model->Items();
  });
  return items;
}

bool ChooseContextMenuCommand(int browserId, int commandId) {
  auto browser = Find(browserId);
  if (!browser) return false;
  bool handled = false;
  RunOnUi([&] {
    if (auto handler = browser->Client()->GetContextMenuHandler())
      handled = handler->OnContextMenuCommand(browser, browser->GetMainFrame(),
                                              std::make_shared<CefContextMenuParams>(), commandId, 0);
  });
  return handled;
}

void OpenPopup(int browserId, const CefString& url, CefWindowOpenDisposition disposition) {
  auto browser = Find(browserId);
  auto engine = Engine::Current();
  if (!browser || !engine) return;
  RunOnUi([&] {
    auto client = browser->Client();
    auto life = client->GetLifeSpanHandler();
    if (life && life->OnBeforePopup(browser, browser->GetMainFrame(), url, "", disposition, true)) return;
    CefWindowInfo info;
    info.style = WS_OVERLAPPEDWINDOW | WS_VISIBLE;
    info.x = info.y = info.width = info.height = CW_USEDEFAULT;
    engine->CreateBrowserOnUi(info, client, url.ToString());
  });
}

void FocusNode(int browserId, std::optional<bool> editable) {
  auto browser = Find(browserId);
  auto engine = Engine::Current();
  if (!browser || !engine) return;
  RunOnRenderer([&] {
    if (auto handler = engine->RenderHandler())
      handler->OnFocusedNodeChanged(browser, browser->GetMainFrame(),
                                    editable ? std::make_shared<CefDOMNode>(*editable) : nullptr);
  });
}

CefSettings LastSettings() {
  std::lock_guard lock(Records().mutex);
  return Records().settings;
}

std::vector<std::pair<CefString, CefString>> CommandLineSwitches() {
  std::lock_guard lock(Records().mutex);
  return Records().switches;
}

int QuitMessageLoopRequests() {
  std::lock_guard lock(Records().mutex);
  return Records().quitRequests;
}

std::vector<int> BrowserIds() {
  std::vector<int> ids;
  if (auto engine = Engine::Current())
    for (auto& b : engine->Browsers()) ids.push_back(b->GetIdentifier());
  return ids;
}

HWND BrowserWindow(int browserId) {
  auto browser = Find(browserId);
  return browser ? browser->Window() : nullptr;
}

std::vector<std::string> ExecutedScripts(int browserId) {
  auto browser = Find(browserId);
  auto main = browser ? browser->MainFrame() : nullptr;
  return main ? main->Scripts() : std::vector<std::string>();
}

std::string MainFrameSource(int browserId) {
  auto browser = Find(browserId);
  auto main = browser ? browser->MainFrame() : nullptr;
  return main ? main->Source() : std::string();
}

std::string MainFrameUrl(int browserId) {
  auto browser = Find(browserId);
  auto main = browser ? browser->MainFrame() : nullptr;
  return main ? main->GetURL().ToString() : std::string();
}

}  // namespace zu::cef::test
