// Threads, events, critical sections, thread names and wall-clock time.
#include <pthread.h>
#include <sys/time.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <ctime>
#include <fstream>
#include <functional>
#include <map>
#include <mutex>

#include "internal.h"
#include "shared.h"
#include "kernel.h"
#include "utf.h"
#include "win/error.h"
#include "win/sync.h"

using namespace zu::win::detail;

// Kernel object types live in a named namespace: copies of the layer in one
// process must recognise each other's objects (dynamic casts compare type names).
namespace zu::win::detail {

// The creator and the running thread share this object. Once done is set it stays set, so every
// wait on a finished thread succeeds and committing takes nothing away.
struct ThreadObject : KernelObject {
  // Zero means the new thread has not published its id yet, and StartThread spins on that value.
  DWORD tid = 0;
  bool done = false;
  // Reported by GetExitCodeThread until the body has returned.
  DWORD exitCode = STILL_ACTIVE;
  bool suspended = false;
  bool TryAcquire(DWORD, bool) override { return done; }
};

struct EventObject : KernelObject {
  bool manual = false;
  bool state = false;
  // With commit false this only tests the event. With commit true an auto-reset event is consumed,
  // so one SetEvent releases one waiter, while a manual event stays signalled until ResetEvent.
  bool TryAcquire(DWORD, bool commit) override {
    if (!state) return false;
    if (commit && !manual) state = false;
    return true;
  }
};

}  // namespace zu::win::detail

namespace {

// Event names and thread names have separate mutexes, since the two tables are never used
// together.
struct ThreadState {
  std::mutex eventNamesMutex;
  // Weak pointers let an event die with its last owner, and an expired entry is simply replaced by
  // the next CreateEventW for that name.
  std::map<std::wstring, std::weak_ptr<EventObject>> eventNames;
  std::mutex namesMutex;
  std::map<DWORD, std::string> namesByTid;
  // Filled when a std::thread is named from outside, where only its pthread handle is at hand.
  // GetThreadName can consult it only for the calling thread.
  std::map<pthread_t, std::string> namesByPthread;
};

ThreadState& St() {
  static ThreadState& s = zu::win::detail::Shared<ThreadState>("threads");
  return s;
}

// Starts a detached thread and returns once that thread has published its id. Progress and result
// are visible only through the ThreadObject, which the lambda keeps alive even if the caller drops
// the handle early.
HANDLE StartThread(std::function<DWORD()> body, DWORD flags, DWORD* threadId) {
  auto obj = std::make_shared<ThreadObject>();
  obj->suspended = (flags & CREATE_SUSPENDED) != 0;
  try {
    std::thread t([obj, body = std::move(body)] {
      {
        std::lock_guard<std::mutex> lock(SyncMutex());
        obj->tid = CurrentTid();
        NotifySyncLocked();
      }
      {
        // A suspended thread waits here until ResumeThread.
        std::unique_lock<std::mutex> lock(SyncMutex());
        // The lock is dropped around each sleep, because ResumeThread needs the same mutex to
        // clear the flag.
        while (obj->suspended) {
          lock.unlock();
          std::this_thread::sleep_for(std::chrono::milliseconds(1));
          lock.lock();
        }
      }
      // The body runs without SyncMutex, so it may itself wait on or signal objects.
      const DWORD code = body();
      std::lock_guard<std::mutex> lock(SyncMutex());
      // The code is stored before done under one lock, so nobody who sees done under the lock
      // reads STILL_ACTIVE in its place.
      obj->exitCode = code;
      obj->done = true;
      NotifySyncLocked();
    });
    // Nobody joins the thread; waiters watch done instead.
    t.detach();
  } catch (const std::system_error&) {
    // The std::thread constructor throws std::system_error when no thread can be started.
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return nullptr;
  }
  DWORD tid = 0;
  // Ends for a suspended thread too, since the id is published before the suspension loop begins.
  for (;;) {
    {
      std::lock_guard<std::mutex> lock(SyncMutex());
      tid = obj->tid;
    }
    if (tid) break;
    std::this_thread::yield();
  }
  if (threadId) *threadId = tid;
  return AddHandle(obj);
}

// Full names behind the 15-byte kernel names.

std::string Short(const std::string& name) {
  // Linux allows 16 bytes including the terminator, and pthread_setname_np rejects a longer name
  // instead of trimming it.
  std::string s = name.substr(0, 15);
  // Never cut a UTF-8 sequence in half.
  while (!s.empty() && (static_cast<unsigned char>(s.back()) & 0xC0) == 0x80) s.pop_back();
  if (!s.empty() && (static_cast<unsigned char>(s.back()) & 0xC0) == 0xC0) s.pop_back();
  return s;
}

void FillSystemTime(SYSTEMTIME* out, bool local) {
  if (!out) return;
  // Seconds and milliseconds come from one reading, so they cannot straddle a second boundary.
  timeval tv{};
  gettimeofday(&tv, nullptr);
  std::tm tm{};
  const time_t secs = tv.tv_sec;
  if (local) {
    localtime_r(&secs, &tm);
  } else {
    gmtime_r(&secs, &tm);
  }
  // tm counts years from 1900 and months from 0, so tm_year 124 and tm_mon 0 become 2024 and 1.
  out->wYear = static_cast<WORD>(tm.tm_year + 1900);
  out->wMonth = static_cast<WORD>(tm.tm_mon + 1);
  out->wDayOfWeek = static_cast<WORD>(tm.tm_wday);
  out->wDay = static_cast<WORD>(tm.tm_mday);
  out->wHour = static_cast<WORD>(tm.tm_hour);
  out->wMinute = static_cast<WORD>(tm.tm_min);
  out->wSecond = static_cast<WORD>(tm.tm_sec);
  // Division truncates: 999999 microseconds give 999, never 1000.
  out->wMilliseconds = static_cast<WORD>(tv.tv_usec / 1000);
}

}  // namespace

DWORD GetCurrentThreadId() { return CurrentTid(); }

DWORD GetCurrentProcessId() { return CurrentPid(); }

// Security attributes and stack size are ignored. The new thread's exit code is whatever start
// returns.
HANDLE CreateThread(LPSECURITY_ATTRIBUTES, std::size_t, LPTHREAD_START_ROUTINE start, LPVOID param, DWORD flags,
                    DWORD* threadId) {
  if (!start) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  return StartThread([start, param] { return start(param); }, flags, threadId);
}

// Failure is reported as 0, and threadId is then also set to 0 if the thread could not be started.
std::uintptr_t _beginthreadex(void*, unsigned, unsigned (*start)(void*), void* arg, unsigned flags,
                              unsigned* threadId) {
  if (!start) return 0;
  DWORD tid = 0;
  HANDLE h = StartThread([start, arg] { return static_cast<DWORD>(start(arg)); }, flags, &tid);
  if (threadId) *threadId = h ? tid : 0;
  return reinterpret_cast<std::uintptr_t>(h);
}

// Suspension is a flag and not a count: the first call on a suspended thread returns 1 and lets it
// run, later calls return 0. No notification is needed because the thread polls the flag.
DWORD ResumeThread(HANDLE thread) {
  auto t = LookupAs<ThreadObject>(thread);
  if (!t) {
    SetLastError(ERROR_INVALID_HANDLE);
    return static_cast<DWORD>(-1);
  }
  std::lock_guard<std::mutex> lock(SyncMutex());
  const DWORD was = t->suspended ? 1 : 0;
  t->suspended = false;
  return was;
}

DWORD GetThreadId(HANDLE thread) {
  // The current-thread pseudo handle is answered directly, without a handle lookup.
  if (thread == GetCurrentThread()) return CurrentTid();
  auto t = LookupAs<ThreadObject>(thread);
  if (!t) {
    SetLastError(ERROR_INVALID_HANDLE);
    return 0;
  }
  std::lock_guard<std::mutex> lock(SyncMutex());
  return t->tid;
}

BOOL GetExitCodeThread(HANDLE thread, DWORD* exitCode) {
  auto t = LookupAs<ThreadObject>(thread);
  if (!t || !exitCode) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  std::lock_guard<std::mutex> lock(SyncMutex());
  *exitCode = t->exitCode;
  return TRUE;
}

HANDLE CreateEventW(LPSECURITY_ATTRIBUTES, BOOL manualReset, BOOL initialState, LPCWSTR name) {
  // Cleared first so that ERROR_ALREADY_EXISTS afterwards reliably tells the caller that an
  // existing event was opened.
  SetLastError(ERROR_SUCCESS);
  std::shared_ptr<EventObject> e;
  if (name && *name) {
    // Held across lookup and insertion, otherwise two threads creating the same name could end up
    // with two separate events.
    std::lock_guard<std::mutex> lock(St().eventNamesMutex);
    // A new name and an expired one both yield null here and lead to a fresh event.
    e = St().eventNames[name].lock();
    if (e) {
      SetLastError(ERROR_ALREADY_EXISTS);
      // The existing event keeps its own mode and state; manualReset and initialState are ignored.
      return AddHandle(e);
    }
    e = std::make_shared<EventObject>();
    St().eventNames[name] = e;
  } else {
    e = std::make_shared<EventObject>();
  }
  e->manual = manualReset != FALSE;
  e->state = initialState != FALSE;
  return AddHandle(e);
}

HANDLE CreateEventA(LPSECURITY_ATTRIBUTES security, BOOL manualReset, BOOL initialState, LPCSTR name) {
  const std::wstring w = name ? Widen(name) : std::wstring();
  // A null name is passed on as null, which makes the event unnamed.
  return CreateEventW(security, manualReset, initialState, name ? w.c_str() : nullptr);
}

BOOL SetEvent(HANDLE event) {
  auto e = LookupAs<EventObject>(event);
  if (!e) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  std::lock_guard<std::mutex> lock(SyncMutex());
  // Setting an event that is already set changes nothing, so signals do not add up.
  e->state = true;
  NotifySyncLocked();
  return TRUE;
}

BOOL ResetEvent(HANDLE event) {
  auto e = LookupAs<EventObject>(event);
  if (!e) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  std::lock_guard<std::mutex> lock(SyncMutex());
  e->state = false;
  // No notification here, since clearing the state cannot satisfy a waiter.
  return TRUE;
}

void InitializeCriticalSection(LPCRITICAL_SECTION cs) {
  // A recursive mutex lets the owning thread enter again, provided it leaves as many times. It
  // lives on the heap until DeleteCriticalSection.
  if (cs) cs->impl = new std::recursive_mutex();
}

BOOL InitializeCriticalSectionAndSpinCount(LPCRITICAL_SECTION cs, DWORD spinCount) {
  if (!cs) return FALSE;
  cs->impl = new std::recursive_mutex();
  // Only recorded; the mutex does not use it.
  cs->spinCount = spinCount;
  return TRUE;
}

// Needs an initialised section, as neither cs nor impl is checked.
void EnterCriticalSection(LPCRITICAL_SECTION cs) { static_cast<std::recursive_mutex*>(cs->impl)->lock(); }

BOOL TryEnterCriticalSection(LPCRITICAL_SECTION cs) {
  return static_cast<std::recursive_mutex*>(cs->impl)->try_lock() ? TRUE : FALSE;
}

void LeaveCriticalSection(LPCRITICAL_SECTION cs) { static_cast<std::recursive_mutex*>(cs->impl)->unlock(); }

void DeleteCriticalSection(LPCRITICAL_SECTION cs) {
  if (!cs) return;
  delete static_cast<std::recursive_mutex*>(cs->impl);
  // Nulling the pointer makes a second delete harmless.
  cs->impl = nullptr;
}

void GetLocalTime(SYSTEMTIME* out) { FillSystemTime(out, true); }

void GetSystemTime(SYSTEMTIME* out) { FillSystemTime(out, false); }

void GetSystemTimeAsFileTime(FILETIME* out) {
  if (!out) return;
  timeval tv{};
  gettimeofday(&tv, nullptr);
  // 100-ns intervals since 1601-01-01.
  const std::uint64_t t = (static_cast<std::uint64_t>(tv.tv_sec) + 11644473600ull) * 10000000ull +
                          static_cast<std::uint64_t>(tv.tv_usec) * 10ull;
  // At the Unix epoch t is 116444736000000000, or 0x019DB1DED53E8000, which splits into high
  // 0x019DB1DE and low 0xD53E8000.
  out->dwLowDateTime = static_cast<DWORD>(t & 0xFFFFFFFFu);
  out->dwHighDateTime = static_cast<DWORD>(t >> 32);
}

namespace zu::win {

bool SetCurrentThreadName(const std::string& name) {
  {
    std::lock_guard<std::mutex> lock(St().namesMutex);
    // The full name is kept here, because the kernel gets only the shortened one.
    St().namesByTid[CurrentTid()] = name;
  }
  return pthread_setname_np(pthread_self(), Short(name).c_str()) == 0;
}

bool SetThreadName(DWORD threadId, const std::string& name) {
  // The calling thread can use pthread_setname_np; another thread known only by id is renamed
  // through its comm file in /proc.
  if (threadId == CurrentTid()) return SetCurrentThreadName(name);
  std::ofstream comm("/proc/self/task/" + std::to_string(threadId) + "/comm");
  if (!comm) return false;
  comm << Short(name);
  // Closing flushes the buffer, so a failed write shows up in the check below and the name is not
  // recorded.
  comm.close();
  if (!comm) return false;
  std::lock_guard<std::mutex> lock(St().namesMutex);
  St().namesByTid[threadId] = name;
  return true;
}

bool SetThreadName(std::thread& thread, const std::string& name) {
  // A thread that is not joinable has no usable native handle.
  if (!thread.joinable()) return false;
  {
    std::lock_guard<std::mutex> lock(St().namesMutex);
    St().namesByPthread[thread.native_handle()] = name;
  }
  return pthread_setname_np(thread.native_handle(), Short(name).c_str()) == 0;
}

std::string GetThreadName(DWORD threadId) {
  {
    std::lock_guard<std::mutex> lock(St().namesMutex);
    auto it = St().namesByTid.find(threadId);
    if (it != St().namesByTid.end()) return it->second;
    // The pthread table is keyed by handle, and pthread_self() is the only handle that can be
    // matched to a thread id here.
    if (threadId == CurrentTid()) {
      auto p = St().namesByPthread.find(pthread_self());
      if (p != St().namesByPthread.end()) return p->second;
    }
  }
  // Threads not named through this layer fall back to the kernel's name, at most 15 bytes. If the
  // file cannot be opened the result is empty.
  std::ifstream comm("/proc/self/task/" + std::to_string(threadId) + "/comm");
  std::string s;
  std::getline(comm, s);
  return s;
}

std::string GetCurrentThreadName() { return GetThreadName(CurrentTid()); }

}  // namespace zu::win
