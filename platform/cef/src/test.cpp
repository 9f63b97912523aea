// Test seams: the user's side of a browser's menu, and records.
#include "cef/test.h"

#include <future>

#include "browser_impl.h"
#include "engine.h"

namespace zu::cef::test {
namespace {

CefRefPtr<BrowserImpl> Find(int browserId) {
  auto engine = Engine::Current();
  return engine ? engine->FindBrowser(browserId) : nullptr;
}

}  // namespace

void RunOnUi(const std::function<void()>& fn) {
  auto engine = Engine::Current();
  if (!engine) return;
  if (engine->ui.IsCurrent()) {
    fn();
    return;
  }
  std::promise<void> done;
  if (!engine->ui.Post([&] {
        fn();
        done.set_value();
      }))
    return;
  done.get_future().wait();
}

std::optional<std::vector<CefMenuModel::Item>> ShowContextMenu(int browserId) {
  auto browser = Find(browserId);
  if (!browser) return std::nullopt;
  std::vector<CefMenuModel::Item> items;
  RunOnUi([&] { items = browser->BuildContextMenu(); });
  return items;
}

bool ChooseContextMenuCommand(int browserId, int commandId) {
  auto browser = Find(browserId);
  if (!browser) return false;
  bool handled = false;
  RunOnUi([&] { handled = browser->RunContextMenuCommand(commandId); });
  return handled;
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

std::string MainFrameUrl(int browserId) {
  auto browser = Find(browserId);
  return browser ? browser->Url() : std::string();
}

unsigned long EmbeddedParentWindow(int browserId) {
  auto browser = Find(browserId);
  if (!browser) return 0;
  unsigned long parent = 0;
  RunOnUi([&] {
    GtkWidget* window = browser->embedding().window();
    if (window && gtk_widget_get_mapped(window)) parent = browser->embedding().parentXid();
  });
  return parent;
}

bool InspectorShown(int browserId) {
  auto browser = Find(browserId);
  bool shown = false;
  if (browser) RunOnUi([&] { shown = browser->InspectorShown(); });
  return shown;
}

bool Sandboxed() {
  auto engine = Engine::Current();
  return engine && engine->sandboxed;
}

bool RendererSideRuns() { return RendererExtensionLoads(); }

}  // namespace zu::cef::test
