#include "thread_pool.h"

#include <chrono>

#include "base_thread.h"
#include "guarded_run.h"
#include "http_transfer.h"
#include "../Log/yx_log.h"

CThreadPool::~CThreadPool() {
  // Workers still running at destruction would use freed members; the
  // client's pools are stopped by their owners, this is the last guard.
  if (!threads_.empty()) Stop();
}

void CThreadPool::SetName(const std::string& name) { name_ = name; }

bool CThreadPool::init(int n) {
  if (threadCount_.load() >= n) return true;
  started_ = true;
  running_.store(true);
  for (int i = threadCount_.load(); i < n; ++i) {
    try {
      auto t = std::make_unique<std::thread>(&CThreadPool::WorkerLoop, this);
      threadCount_.fetch_add(1);
      NameStdThread(t.get(), name_);
      threads_.push_back(std::move(t));
    } catch (const std::exception& e) {
      YxLog::Instance()->WriteLog(3, "ThreadManage", 38, "CThreadPool::init", "error:%s", e.what());
    }
  }
  return true;
}

void CThreadPool::AddTask(Task task, bool dropWhenBusy, bool clearWaiting) {
  if (!running_.load()) return;
  std::lock_guard<std::mutex> lock(lock_);
  if (dropWhenBusy && static_cast<int>(tasks_.size()) >= threadCount_.load()) return;
  if (clearWaiting) tasks_.clear();
  tasks_.push_back(std::move(task));
  wake_.notify_one();
}

void CThreadPool::ClearTasks() {
  std::lock_guard<std::mutex> lock(lock_);
  tasks_.clear();
}

void CThreadPool::Stop() {
  running_.store(false);
  started_ = false;
  threadCount_.store(0);
  {
    std::lock_guard<std::mutex> lock(lock_);
    tasks_.clear();
    wake_.notify_all();
  }
  for (auto& t : threads_) {
    if (t->joinable()) t->join();
  }
  threads_.clear();
}

bool CThreadPool::IsQueueEmpty() {
  std::lock_guard<std::mutex> lock(lock_);
  return tasks_.empty();
}

void CThreadPool::WorkerLoop() {
  // The worker's transfers reuse their connections; they close when the pool stops.
  util::TransferShareScope share;
  while (running_.load()) {
    Task task;
    {
      std::unique_lock<std::mutex> lock(lock_);
      wake_.wait(lock, [&] { return !tasks_.empty() || !running_.load(); });
      if (!tasks_.empty()) {
        task = std::move(tasks_.front());
        tasks_.pop_front();
      }
    }
    if (task) util::RunGuarded(name_.c_str(), task);
    // A short real pause between tasks; it is no wait a test needs to drive.
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
}
