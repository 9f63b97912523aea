// A named engine thread that runs queued tasks in order. The thread owning
// the browsers' layer windows also runs a window message loop, so other
// threads' calls on those windows are answered there.
#pragma once

#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

#include "cef/base.h"
#include "win/types.h"

namespace zu::cef {

class TaskThread {
 public:
  enum class Kind { Plain, WindowLoop };

  explicit TaskThread(Kind kind) : kind_(kind) {}
  ~TaskThread() { Stop(); }

  void Start();
  // Runs what is queued, then ends the thread. Later posts are refused.
  void Stop();
  bool Post(CefTask task);
  bool IsCurrent() const { return std::this_thread::get_id() == id_; }

 private:
  void RunPlain();
  void RunWindowLoop();
  void RunQueued();
  static LRESULT WndProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);

  Kind kind_;
  std::thread thread_;
  std::thread::id id_;
  std::mutex mutex_;
  std::condition_variable cv_;
  std::deque<CefTask> tasks_;
  bool accepting_ = false;
  bool stopping_ = false;
  bool signalled_ = false;
  HWND window_ = nullptr;
};

// Tasks in flight on the engine's task threads.
void BeginWork();
void EndWork();
bool WaitForNoWork(unsigned timeoutMs);

}  // namespace zu::cef
