// A named engine thread that runs queued tasks in order. The UI thread also
// runs a window message loop, because browser windows live on it and other
// threads' calls on them are answered there.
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

// Work in flight anywhere in the engine (queued tasks, page loads), for tests
// that wait until the engine is idle.
void BeginWork();
void EndWork();
bool WaitForNoWork(unsigned timeoutMs);

}  // namespace zu::cef
