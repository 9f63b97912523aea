// Test seams of the engine: the user's side of a browser that a test cannot
// reach through the display (its context menu), the state the engine shows,
// and a record of what it was asked to do. Pages are real: tests drive them
// through their scripts.
#pragma once

#include <optional>

#include "cef/app.h"

namespace zu::cef::test {

// Runs fn on the engine's UI thread and waits for it.
void RunOnUi(const std::function<void()>& fn);

// A right click: the menu the client built (the engine shows exactly these
// entries), or nothing when the browser is unknown.
std::optional<std::vector<CefMenuModel::Item>> ShowContextMenu(int browserId);
// The user picks a command of the menu; the client's answer.
bool ChooseContextMenuCommand(int browserId, int commandId);

// What the engine was given.
CefSettings LastSettings();
std::vector<std::pair<CefString, CefString>> CommandLineSwitches();
int QuitMessageLoopRequests();
std::vector<int> BrowserIds();
HWND BrowserWindow(int browserId);
// The main frame's committed address.
std::string MainFrameUrl(int browserId);
// The browser's view is mapped inside the client's X window (its X window id, 0: not shown there).
unsigned long EmbeddedParentWindow(int browserId);
// The inspector window of the browser is shown.
bool InspectorShown(int browserId);
// Whether the web processes run in the engine's sandbox.
bool Sandboxed();
// Whether pages get the renderer side (false in the sanitizer builds, whose instrumented extension
// the engine's uninstrumented web processes cannot load).
bool RendererSideRuns();

}  // namespace zu::cef::test
