#include "RequestRecord/window_hooks.h"

#include <mutex>

namespace net {
namespace {

std::mutex g_lock;
std::function<HWND()> g_currentPage;
HWND g_mainWindow = nullptr;
std::function<void(int64_t, const std::string&)> g_sessionSaver;

// Copies a hook under the lock so it runs without it.
template <typename Hook>
Hook Copy(const Hook& hook) {
  std::lock_guard<std::mutex> g(g_lock);
  return hook;
}

}  // namespace

void SetCurrentPageProvider(std::function<HWND()> provider) {
  std::lock_guard<std::mutex> g(g_lock);
  g_currentPage = std::move(provider);
}
HWND CurrentPageWindow() {
  std::function<HWND()> p = Copy(g_currentPage);
  return p ? p() : nullptr;
}
void SetMainWindow(HWND hwnd) {
  std::lock_guard<std::mutex> g(g_lock);
  g_mainWindow = hwnd;
}
HWND MainWindow() {
  std::lock_guard<std::mutex> g(g_lock);
  return g_mainWindow;
}
void SetSessionSaver(std::function<void(int64_t, const std::string&)> saver) {
  std::lock_guard<std::mutex> g(g_lock);
  g_sessionSaver = std::move(saver);
}
void SaveSession(int64_t userId, const std::string& sessionId) {
  std::function<void(int64_t, const std::string&)> fn = Copy(g_sessionSaver);
  if (fn) fn(userId, sessionId);
}

}  // namespace net
