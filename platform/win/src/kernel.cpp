// Handle table and the waits on its objects.
#include "kernel.h"
#include "shared.h"

#include <algorithm>
#include <map>
#include <vector>

#include "internal.h"
#include "win/clock.h"
#include "win/error.h"
#include "win/sync.h"

namespace zu::win::detail {
namespace {

struct SyncState {
  std::mutex mutex;
  std::condition_variable cv;
  std::uint64_t serial = 0;
};

SyncState& Sync() {
  static SyncState& s = Shared<SyncState>("kernel.sync");
  return s;
}

struct Table {
  std::mutex m;
  std::map<std::uintptr_t, std::shared_ptr<KernelObject>> objects;
  std::uintptr_t next = 0x1000;  // handles are never reused
};

Table& Handles() {
  static Table* t = &Shared<Table>("kernel.handles");
  return *t;
}

const HANDLE kCurrentProcess = reinterpret_cast<HANDLE>(static_cast<intptr_t>(-1));
const HANDLE kCurrentThread = reinterpret_cast<HANDLE>(static_cast<intptr_t>(-2));

}  // namespace

std::mutex& SyncMutex() { return Sync().mutex; }

void NotifySyncLocked() {
  ++Sync().serial;
  Sync().cv.notify_all();
}

HANDLE AddHandle(std::shared_ptr<KernelObject> object) {
  Table& t = Handles();
  std::lock_guard<std::mutex> lock(t.m);
  const std::uintptr_t h = t.next;
  t.next += 4;
  t.objects[h] = std::move(object);
  return reinterpret_cast<HANDLE>(h);
}

std::shared_ptr<KernelObject> LookupHandle(HANDLE handle) {
  Table& t = Handles();
  std::lock_guard<std::mutex> lock(t.m);
  auto it = t.objects.find(reinterpret_cast<std::uintptr_t>(handle));
  return it == t.objects.end() ? nullptr : it->second;
}

bool RemoveHandle(HANDLE handle) {
  std::shared_ptr<KernelObject> keep;  // destroyed outside the table lock
  Table& t = Handles();
  std::lock_guard<std::mutex> lock(t.m);
  auto it = t.objects.find(reinterpret_cast<std::uintptr_t>(handle));
  if (it == t.objects.end()) return false;
  keep = std::move(it->second);
  t.objects.erase(it);
  return true;
}

DWORD WaitOn(const std::vector<std::shared_ptr<KernelObject>>& objects, bool all, DWORD timeoutMs) {
  const DWORD tid = CurrentTid();
  const bool polled = std::any_of(objects.begin(), objects.end(), [](auto& o) { return o->Polled(); });
  const bool infinite = timeoutMs == INFINITE;
  const std::uint64_t deadline = infinite ? 0 : clock::NowMs() + timeoutMs;
  std::unique_lock<std::mutex> lock(SyncMutex());
  for (;;) {
    if (all) {
      if (std::all_of(objects.begin(), objects.end(), [&](auto& o) { return o->TryAcquire(tid, false); })) {
        bool abandoned = false;
        for (auto& o : objects) {
          o->TryAcquire(tid, true);
          abandoned |= o->TakeAbandoned();
        }
        NotifySyncLocked();
        return abandoned ? WAIT_ABANDONED : WAIT_OBJECT_0;
      }
    } else {
      for (std::size_t i = 0; i < objects.size(); ++i) {
        if (objects[i]->TryAcquire(tid, true)) {
          NotifySyncLocked();
          return static_cast<DWORD>((objects[i]->TakeAbandoned() ? WAIT_ABANDONED : WAIT_OBJECT_0) + i);
        }
      }
    }
    std::uint64_t remaining = INFINITE;
    if (!infinite) {
      const std::uint64_t now = clock::NowMs();
      if (now >= deadline) return WAIT_TIMEOUT;
      remaining = deadline - now;
    }
    if (polled) remaining = std::min<std::uint64_t>(remaining, 5);
    const std::uint64_t seen = Sync().serial;
    clock::WaitFor(lock, Sync().cv, remaining, [&] { return Sync().serial != seen; });
  }
}

}  // namespace zu::win::detail

using namespace zu::win::detail;

HANDLE GetCurrentProcess() { return kCurrentProcess; }
HANDLE GetCurrentThread() { return kCurrentThread; }

BOOL CloseHandle(HANDLE handle) {
  if (handle == kCurrentProcess || handle == kCurrentThread) return TRUE;
  if (!RemoveHandle(handle)) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  return TRUE;
}

BOOL DuplicateHandle(HANDLE, HANDLE source, HANDLE, HANDLE* target, DWORD, BOOL, DWORD) {
  auto o = LookupHandle(source);
  if (!o || !target) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  *target = AddHandle(o);
  return TRUE;
}

DWORD WaitForSingleObject(HANDLE handle, DWORD timeoutMs) {
  return WaitForMultipleObjects(1, &handle, TRUE, timeoutMs);
}

DWORD WaitForMultipleObjects(DWORD count, const HANDLE* handles, BOOL waitAll, DWORD timeoutMs) {
  if (count == 0 || count > MAXIMUM_WAIT_OBJECTS || !handles) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return WAIT_FAILED;
  }
  std::vector<std::shared_ptr<KernelObject>> objects;
  for (DWORD i = 0; i < count; ++i) {
    auto o = LookupHandle(handles[i]);
    if (!o) {
      SetLastError(ERROR_INVALID_HANDLE);
      return WAIT_FAILED;
    }
    objects.push_back(std::move(o));
  }
  return WaitOn(objects, waitAll != FALSE, timeoutMs);
}
