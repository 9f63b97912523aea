#include "message_window.h"

#include <algorithm>

#include "base_thread.h"
#include "guarded_run.h"
#include "win/clock.h"
#include "win/window.h"

namespace {
constexpr wchar_t kClassName[] = L"CMessageWindow";
}

CMessageWindow* CMessageWindow::Instance() {
  static CMessageWindow instance;
  return &instance;
}

CMessageWindow::CMessageWindow() {
  taskMessage_ = RegisterWindowMessageW(L"CCustomTask");
  uiThreadId_ = CurrentThreadId32();
  WNDCLASSEXW wc{};
  wc.lpfnWndProc = &CMessageWindow::WndProc;
  wc.hInstance = GetModuleHandleW(nullptr);
  wc.lpszClassName = kClassName;
  RegisterClassExW(&wc);  // a second dispatcher finds the class registered
  hwnd_ = CreateWindowExW(0, kClassName, L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, GetModuleHandleW(nullptr), nullptr);
  if (hwnd_) SetWindowLongPtrW(hwnd_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
}

CMessageWindow::~CMessageWindow() {
  Stop();
  // The window outlives the object only as a handle; cut its way back here.
  if (hwnd_ && IsWindow(hwnd_)) SetWindowLongPtrW(hwnd_, GWLP_USERDATA, 0);
}

LRESULT CMessageWindow::WndProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  auto* self = reinterpret_cast<CMessageWindow*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
  if (self && msg == self->taskMessage_) self->RunOne();
  if (msg == WM_DESTROY) SetWindowLongPtrW(hwnd, GWLP_USERDATA, 0);
  return DefWindowProcW(hwnd, msg, wParam, lParam);
}

void CMessageWindow::RunOne() {
  std::shared_ptr<Task> task;
  {
    std::lock_guard<std::recursive_mutex> lock(queueLock_);
    if (!queue_.empty()) {
      task = queue_.front();
      queue_.pop_front();
    }
  }
  if (task && *task) util::RunGuarded("ui task", *task);
}

void CMessageWindow::PostTask(HWND owner, Task task) {
  auto wrapped = std::make_shared<Task>([owner, task = std::move(task)] {
    if (!owner || IsWindow(owner)) task();
  });
  std::lock_guard<std::recursive_mutex> lock(queueLock_);
  queue_.push_back(std::move(wrapped));
  PostMessageW(hwnd_, taskMessage_, 0, 0);
}

void CMessageWindow::PostDelayedTask(HWND owner, std::uint32_t delayMs, std::uintptr_t key, Task task) {
  {
    std::lock_guard<std::mutex> lock(delayLock_);
    if (!delayThread_ && !stopping_.load())
      delayThread_ = std::make_unique<std::thread>(&CMessageWindow::DelayLoop, this);
  }
  auto entry = std::make_shared<Delayed>(Delayed{GetTickCount(), delayMs, owner, std::move(task)});
  {
    std::lock_guard<std::mutex> lock(delayLock_);
    delayed_.emplace(key, std::move(entry));  // an entry already under the key stays
    ++wakeSerial_;
  }
  wake_.notify_all();
}

DWORD CMessageWindow::Check(Delayed& entry, DWORD now) {
  const DWORD elapsed = now - entry.start;
  if (elapsed < entry.delay) return entry.delay - elapsed;
  PostTask(entry.owner, entry.task);
  return 0;
}

void CMessageWindow::DelayLoop() {
  std::unique_lock<std::mutex> lock(delayLock_);
  while (!stopping_.load()) {
    DWORD wait = 0xFFFFFFFF;
    // One reading of the clock for every entry and for the wait.
    const DWORD now = GetTickCount();
    for (auto it = delayed_.begin(); it != delayed_.end();) {
      const DWORD left = Check(*it->second, now);
      if (left == 0) {
        it = delayed_.erase(it);
      } else {
        wait = std::min(wait, left);
        ++it;
      }
    }
    const std::uint64_t serial = wakeSerial_;
    // The wait counts from `now`: a manual clock moved meanwhile wakes the loop to count again.
    zu::win::clock::WaitFor(lock, wake_, wait, [&] {
      return stopping_.load() || wakeSerial_ != serial || (zu::win::clock::IsManual() && GetTickCount() != now);
    });
  }
}

void CMessageWindow::ClearTasks() {
  {
    std::lock_guard<std::recursive_mutex> lock(queueLock_);
    queue_.clear();
  }
  std::lock_guard<std::mutex> lock(delayLock_);
  delayed_.clear();
}

void CMessageWindow::Stop() {
  if (stopping_.exchange(true)) return;
  std::unique_ptr<std::thread> t;
  {
    std::lock_guard<std::mutex> lock(delayLock_);
    ++wakeSerial_;
    t = std::move(delayThread_);
  }
  wake_.notify_all();
  if (t && t->joinable()) t->join();
  std::lock_guard<std::mutex> lock(delayLock_);
  delayed_.clear();
}

size_t CMessageWindow::QueuedTasks() {
  std::lock_guard<std::recursive_mutex> lock(queueLock_);
  return queue_.size();
}

size_t CMessageWindow::DelayedTasks() {
  std::lock_guard<std::mutex> lock(delayLock_);
  return delayed_.size();
}
