/*
 * Runs posted tasks in order on a thread of their own, woken either by a condition variable or,
 * for the window loop, by a message to a hidden window. Post queues under the mutex, and RunQueued
 * empties the queue with the mutex released around each task. A global counter covers tasks queued
 * or running on all such threads, so WaitForNoWork can wait for them together.
 */
#include "task_thread.h"

#include <atomic>

#include "win/clock.h"
#include "win/window.h"

namespace zu::cef {
namespace {

constexpr UINT kRunTasks = WM_APP + 0x3E1;
constexpr wchar_t kClassName[] = L"ZuEngineTaskWindow";

std::mutex gWorkMutex;
std::condition_variable gWorkCv;
int gWork = 0;

}  // namespace

void BeginWork() {
  std::lock_guard lock(gWorkMutex);
  ++gWork;
}

// Pairs with one BeginWork; waiters are woken only when the count reaches zero.
void EndWork() {
  std::lock_guard lock(gWorkMutex);
  if (--gWork == 0) gWorkCv.notify_all();
}

bool WaitForNoWork(unsigned timeoutMs) {
  std::unique_lock lock(gWorkMutex);
  return win::clock::WaitFor(lock, gWorkCv, timeoutMs, [] { return gWork == 0; });
}

void TaskThread::Start() {
  std::unique_lock lock(mutex_);
  if (thread_.joinable()) return;
  accepting_ = true;
  stopping_ = false;
  bool ready = false;
  std::condition_variable readyCv;
  thread_ = std::thread([this, &ready, &readyCv] {
    {
      std::lock_guard inner(mutex_);
      id_ = std::this_thread::get_id();
      if (kind_ == Kind::WindowLoop) {
        WNDCLASSEXW wc{};
        wc.lpfnWndProc = &TaskThread::WndProc;
        wc.lpszClassName = kClassName;
        RegisterClassExW(&wc);  // a second engine start finds it registered
        window_ = CreateWindowExW(0, kClassName, L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, nullptr, nullptr);
        SetWindowLongPtrW(window_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
      }
      ready = true;
      readyCv.notify_all();  // under the lock: readyCv lives on the starter's stack
    }
    if (kind_ == Kind::WindowLoop)
      RunWindowLoop();
    else
      RunPlain();
  });
  // The wait releases mutex_, which the new thread needs to set id_ and window_. Both are
  // therefore set when Start returns.
  readyCv.wait(lock, [&] { return ready; });
}

void TaskThread::Stop() {
  {
    std::lock_guard lock(mutex_);
    if (!thread_.joinable()) return;
    accepting_ = false;
    stopping_ = true;
  }
  // Wakes a loop that sits in GetMessageW with nothing queued, so it gets to test stopping_.
  if (kind_ == Kind::WindowLoop) PostMessageW(window_, kRunTasks, 0, 0);
  cv_.notify_all();
  // A task may stop its own thread, and a thread cannot join itself.
  if (IsCurrent())
    thread_.detach();
  else
    thread_.join();
  id_ = {};
}

bool TaskThread::Post(CefTask task) {
  bool wake = false;
  {
    std::lock_guard lock(mutex_);
    if (!accepting_) return false;
    // Counted before the thread can take the task, so its EndWork cannot come first.
    BeginWork();
    tasks_.push_back(std::move(task));
    // One wake message is enough for a whole batch: three posts to an idle window loop send one
    // message and run three tasks.
    if (kind_ == Kind::WindowLoop && !signalled_) signalled_ = wake = true;
  }
  if (wake) PostMessageW(window_, kRunTasks, 0, 0);
  cv_.notify_one();
  return true;
}

void TaskThread::RunQueued() {
  for (;;) {
    CefTask task;
    {
      std::lock_guard lock(mutex_);
      if (tasks_.empty()) {
        // Cleared under the same lock that found the queue empty, so a later Post sends a new
        // message.
        signalled_ = false;
        return;
      }
      task = std::move(tasks_.front());
      tasks_.pop_front();
    }
    task();
    EndWork();
  }
}

void TaskThread::RunPlain() {
  for (;;) {
    {
      std::unique_lock lock(mutex_);
      cv_.wait(lock, [this] { return stopping_ || !tasks_.empty(); });
      // Stopping alone does not end the loop; tasks already accepted are run first.
      if (tasks_.empty() && stopping_) return;
    }
    RunQueued();
  }
}

void TaskThread::RunWindowLoop() {
  MSG msg;
  while (GetMessageW(&msg, nullptr, 0, 0) > 0) {
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
    std::lock_guard lock(mutex_);
    if (stopping_ && tasks_.empty()) break;
  }
  DestroyWindow(window_);
  window_ = nullptr;
}

LRESULT TaskThread::WndProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  if (msg == kRunTasks) {
    if (auto* self = reinterpret_cast<TaskThread*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA))) self->RunQueued();
    return 0;
  }
  return DefWindowProcW(hwnd, msg, wParam, lParam);
}

}  // namespace zu::cef
