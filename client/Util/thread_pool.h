// Named pool of worker threads over one FIFO task queue.
#pragma once

#include <atomic>
#include <condition_variable>
#include <deque>
#include <functional>
#include <list>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

class CThreadPool {
 public:
  using Task = std::function<void()>;

  CThreadPool() = default;
  // Releases the members only; the owner calls Stop first.
  ~CThreadPool();
  CThreadPool(const CThreadPool&) = delete;
  CThreadPool& operator=(const CThreadPool&) = delete;

  void SetName(const std::string& name);
  // Starts workers until n run; always true.
  bool init(int n);
  // Ignored while the pool does not run. dropWhenBusy drops the task when as
  // many tasks wait as the pool has threads; clearWaiting empties the queue first.
  void AddTask(Task task, bool dropWhenBusy = false, bool clearWaiting = false);
  void ClearTasks();
  // Drops waiting tasks, wakes and joins every worker. Not from a pool task.
  void Stop();
  bool IsQueueEmpty();
  int ThreadCount() const { return threadCount_.load(); }

 private:
  void WorkerLoop();

  bool started_ = false;
  std::atomic<int> threadCount_{0};
  std::atomic<bool> running_{false};
  std::mutex lock_;
  std::condition_variable wake_;
  std::list<std::unique_ptr<std::thread>> threads_;
  std::deque<Task> tasks_;
  std::string name_;
};
