/*
 * A background thread sleeps until a watched process ends or the wake event fires, and reports an
 * ended process by its pad code. Add, Forget, Rename and Stop change the shared state under the
 * lock and set the event, so the thread builds its wait list anew. The table owns the process
 * handles. Stop is final: a later Add only closes the handle it is given.
 */
#include "host_watch.h"

#include <vector>

#include "win/process.h"
#include "win/sync.h"

HostWatch::HostWatch() : wake_(CreateEventW(nullptr, FALSE, FALSE, nullptr)) {}

HostWatch::~HostWatch() {
  Stop();
  // Closed only after Stop has joined the thread, which waits on this event.
  if (wake_) CloseHandle(wake_);
}

void HostWatch::SetEnded(Ended ended) {
  std::lock_guard<std::mutex> lock(lock_);
  ended_ = std::move(ended);
}

void HostWatch::Add(const std::string& padCode, HANDLE process) {
  if (!process) return;
  std::lock_guard<std::mutex> lock(lock_);
  if (stopping_) {
    CloseHandle(process);
    return;
  }
  auto it = processes_.find(padCode);
  if (it != processes_.end()) CloseHandle(it->second);
  processes_[padCode] = process;
  if (!thread_.joinable()) thread_ = std::thread([this] { Run(); });
  SetEvent(wake_);
}

void HostWatch::Forget(const std::string& padCode) {
  std::lock_guard<std::mutex> lock(lock_);
  auto it = processes_.find(padCode);
  if (it == processes_.end()) return;
  CloseHandle(it->second);
  processes_.erase(it);
  SetEvent(wake_);
}

bool HostWatch::Watches(const std::string& padCode) {
  std::lock_guard<std::mutex> lock(lock_);
  return processes_.count(padCode) != 0;
}

void HostWatch::Rename(const std::string& oldPadCode, const std::string& newPadCode) {
  std::lock_guard<std::mutex> lock(lock_);
  auto it = processes_.find(oldPadCode);
  if (it == processes_.end() || oldPadCode == newPadCode) return;
  // The handle moves to the new key and stays open; only a handle already stored there is closed.
  HANDLE process = it->second;
  processes_.erase(it);
  if (auto old = processes_.find(newPadCode); old != processes_.end()) CloseHandle(old->second);
  processes_[newPadCode] = process;
  SetEvent(wake_);
}

DWORD HostWatch::ProcessId(const std::string& padCode) {
  std::lock_guard<std::mutex> lock(lock_);
  auto it = processes_.find(padCode);
  return it == processes_.end() ? 0 : GetProcessId(it->second);
}

void HostWatch::Stop() {
  {
    std::lock_guard<std::mutex> lock(lock_);
    stopping_ = true;
    SetEvent(wake_);
  }
  // Joined without the lock, because Run needs it to see stopping_. Add can start no thread by
  // now.
  if (thread_.joinable()) thread_.join();
  std::lock_guard<std::mutex> lock(lock_);
  for (auto& [pad, process] : processes_) CloseHandle(process);
  processes_.clear();
}

void HostWatch::Run() {
  for (;;) {
    std::vector<HANDLE> handles{wake_};
    // The empty name stands beside the wake event, so pads[i] belongs to handles[i].
    std::vector<std::string> pads{""};
    {
      std::lock_guard<std::mutex> lock(lock_);
      if (stopping_) return;
      for (const auto& [pad, process] : processes_) {
        if (handles.size() == MAXIMUM_WAIT_OBJECTS) break;
        handles.push_back(process);
        pads.push_back(pad);
      }
    }
    const DWORD r = WaitForMultipleObjects(static_cast<DWORD>(handles.size()), handles.data(), FALSE, INFINITE);
    if (r == WAIT_FAILED) {
      // A handle was closed by Forget meanwhile; take the table again.
      continue;
    }
    const DWORD index = r - WAIT_OBJECT_0;
    if (index == 0 || index >= handles.size()) continue;
    Ended ended;
    {
      std::lock_guard<std::mutex> lock(lock_);
      auto it = processes_.find(pads[index]);
      // The pad may have been forgotten, renamed or given another process since the wait began. A
      // renamed one is reported next round, as an ended process stays signalled.
      if (it == processes_.end() || it->second != handles[index]) continue;
      CloseHandle(it->second);
      processes_.erase(it);
      ended = ended_;
    }
    // Called without the lock, so the callback may call Add or Forget; calling Stop here would
    // make the thread join itself.
    if (ended) ended(pads[index]);
  }
}
