// Runs callables on the thread that created the dispatcher (the UI thread),
// through a hidden message-only window; delayed tasks are keyed so a pending
// one is not queued twice.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <future>
#include <map>
#include <memory>
#include <mutex>
#include <thread>

#include "win/types.h"

class CMessageWindow {
 public:
  using Task = std::function<void()>;

  CMessageWindow();
  ~CMessageWindow();
  CMessageWindow(const CMessageWindow&) = delete;
  CMessageWindow& operator=(const CMessageWindow&) = delete;

  // The process's dispatcher; the first call must come from the UI thread.
  static CMessageWindow* Instance();

  void PostTask(HWND owner, Task task);
  // A key that is still pending keeps its entry; the new task is dropped.
  void PostDelayedTask(HWND owner, std::uint32_t delayMs, std::uintptr_t key, Task task);
  template <typename F, typename A>
  auto PostToUiThread(HWND owner, F callable, A argument) -> std::future<decltype(callable(argument))> {
    using R = decltype(callable(argument));
    auto job = std::make_shared<std::packaged_task<R()>>(
        [callable = std::move(callable), argument = std::move(argument)]() mutable { return callable(argument); });
    auto fut = job->get_future();
    PostTask(owner, [job] { (*job)(); });
    return fut;
  }
  void ClearTasks();
  void Stop();

  HWND Window() const { return hwnd_; }
  UINT TaskMessage() const { return taskMessage_; }
  size_t QueuedTasks();
  size_t DelayedTasks();

 private:
  struct Delayed {
    DWORD start;
    DWORD delay;
    HWND owner;
    Task task;
  };
  static LRESULT WndProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
  void RunOne();
  void DelayLoop();
  // 0 when the entry was posted, else the time still to wait after `now`.
  DWORD Check(Delayed& entry, DWORD now);

  HWND hwnd_ = nullptr;
  UINT taskMessage_ = 0;
  DWORD uiThreadId_ = 0;
  std::recursive_mutex queueLock_;
  std::deque<std::shared_ptr<Task>> queue_;
  std::atomic<bool> stopping_{false};
  std::mutex delayLock_;
  std::map<std::uintptr_t, std::shared_ptr<Delayed>> delayed_;
  std::condition_variable wake_;
  std::uint64_t wakeSerial_ = 0;  // bumped by every post and by Stop, under delayLock_
  std::unique_ptr<std::thread> delayThread_;
};
