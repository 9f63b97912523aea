/*
 * Maps each pad code to one window and turns calls from other threads into UI-thread tasks. Post
 * looks the window up twice: first for the handle to queue to, then again when the task runs, so a
 * window that left in between is skipped.
 */
#include "playkit/PlayerManager/wnd_bridge.h"

#include "playkit/Util/play_services.h"

WndBridge* WndBridge::Instance() {
  static WndBridge instance;
  return &instance;
}

void WndBridge::Register(const std::string& padCode, StreamEventSink* wnd) {
  std::lock_guard<std::mutex> lock(lock_);
  windows_[padCode] = wnd;
}

void WndBridge::Unregister(const std::string& padCode, StreamEventSink* wnd) {
  std::lock_guard<std::mutex> lock(lock_);
  auto it = windows_.find(padCode);
  // If window B has replaced A under the same code, A's late call leaves B's entry in place.
  if (it != windows_.end() && it->second == wnd) windows_.erase(it);
}

bool WndBridge::IsRegistered(const std::string& padCode) { return Find(padCode) != nullptr; }

StreamEventSink* WndBridge::Find(const std::string& padCode) {
  std::lock_guard<std::mutex> lock(lock_);
  auto it = windows_.find(padCode);
  return it == windows_.end() ? nullptr : it->second;
}

void WndBridge::Post(const std::string& padCode, std::function<void(StreamEventSink&)> call) {
  HWND hwnd = nullptr;
  {
    std::lock_guard<std::mutex> lock(lock_);
    auto it = windows_.find(padCode);
    if (it == windows_.end()) return;
    hwnd = it->second->SinkHwnd();
  }
  // The lock is not held here or during the call, so the callback may itself register or
  // unregister; the mutex is not recursive.
  CMessageWindow::Instance()->PostTask(hwnd, [this, padCode, call = std::move(call)] {
    // Windows register and leave on this thread, so the one found stays valid for the call.
    if (StreamEventSink* wnd = Find(padCode)) call(*wnd);
  });
}
