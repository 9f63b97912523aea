// The engine's UI thread: runs the toolkit's main loop, and every browser-side
// handler callback. Without a display the loop still runs, browsers cannot.
#pragma once

#include <thread>

#include "cef/base.h"

namespace zu::cef {

class UiThread {
 public:
  ~UiThread() { Stop(); }
  // Starts the thread and waits until its loop runs; tells whether the
  // toolkit found a display.
  bool Start();
  // Ends the loop after what is queued, and joins the thread.
  void Stop();
  bool Post(CefTask task);
  bool IsCurrent() const { return std::this_thread::get_id() == id_; }
  bool HasDisplay() const { return display_; }

 private:
  std::thread thread_;
  std::thread::id id_;
  void* loop_ = nullptr;  // GMainLoop
  bool display_ = false;
};

// Queues a task on the process's default main loop (the UI thread here, the
// web process's main thread in the renderer).
void PostToMainLoop(CefTask task);

}  // namespace zu::cef
