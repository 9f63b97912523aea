// Handle table and waitable objects. Object state that waits look at is
// guarded by SyncMutex(); every change calls NotifySyncLocked().
#pragma once

#include <condition_variable>
#include <memory>
#include <mutex>

#include "win/types.h"

namespace zu::win::detail {

struct KernelObject {
  virtual ~KernelObject() = default;
  // With SyncMutex() held: can a wait by thread tid be satisfied now? With
  // commit, take the object (auto-reset event, mutex ownership).
  virtual bool TryAcquire(DWORD /*tid*/, bool /*commit*/) { return false; }
  // State lives outside this process: waits re-check it on a short period.
  virtual bool Polled() const { return false; }
  // WAIT_ABANDONED when a mutex owner died holding it.
  virtual bool TakeAbandoned() { return false; }
};

std::mutex& SyncMutex();
void NotifySyncLocked();

HANDLE AddHandle(std::shared_ptr<KernelObject> object);
std::shared_ptr<KernelObject> LookupHandle(HANDLE handle);
bool RemoveHandle(HANDLE handle);

template <class T>
std::shared_ptr<T> LookupAs(HANDLE handle) {
  return std::dynamic_pointer_cast<T>(LookupHandle(handle));
}

}  // namespace zu::win::detail
