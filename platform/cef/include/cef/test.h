// Test seams of the engine stand-in: the user's and the page's side of a
// browser (scripts are not run, so tests act for the page), and a record of
// what the engine was asked to do.
#pragma once

#include <optional>

#include "cef/app.h"

namespace zu::cef::test {

// Waits until the engine's threads have no queued task and no page load is
// in flight; false when that does not happen within timeoutMs.
bool WaitUntilIdle(unsigned timeoutMs = 5000);

// Runs fn on the renderer thread and waits for it.
void RunOnRenderer(const std::function<void()>& fn);
// Runs fn on the engine's UI thread and waits for it.
void RunOnUi(const std::function<void()>& fn);

// Runs fn on the renderer thread inside the script context of a frame of the
// browser (its main frame when frameId is 0). False when there is no such
// browser, frame or context.
bool RunInFrame(int browserId, const std::function<void(CefRefPtr<CefV8Context> context)>& fn, int64_t frameId = 0);

// Page-side events.
// A right click: the menu the client built, or nothing when the browser is unknown.
std::optional<std::vector<CefMenuModel::Item>> ShowContextMenu(int browserId);
// The user picks a command of the menu; the client's answer.
bool ChooseContextMenuCommand(int browserId, int commandId);
// The page asks for a new window (a link with a target, or a script).
void OpenPopup(int browserId, const CefString& url, CefWindowOpenDisposition disposition);
// The focus moves to a node of the main frame (editable or not), or to no node.
void FocusNode(int browserId, std::optional<bool> editable);

// What the engine was given.
CefSettings LastSettings();
std::vector<std::pair<CefString, CefString>> CommandLineSwitches();
int QuitMessageLoopRequests();
std::vector<int> BrowserIds();
HWND BrowserWindow(int browserId);
// Scripts handed to ExecuteJavaScript of a browser's main frame, in order.
std::vector<std::string> ExecutedScripts(int browserId);
// The main frame's current document source and address.
std::string MainFrameSource(int browserId);
std::string MainFrameUrl(int browserId);

}  // namespace zu::cef::test
