// Process-wide window table, per-thread queues and handle encoding.
#include <sys/syscall.h>
#include <unistd.h>

#include "internal.h"
#include "shared.h"
#include "win/error.h"
#include "win/sync.h"
#include "win/presenter.h"

namespace zu::win::detail {
namespace {

thread_local DWORD tLastError = 0;
// Set when the thread's queue has ended; a plain flag stays readable after the thread's other
// thread-local objects are destroyed (the main thread's static destructors run after them).
thread_local bool tQueueEnded = false;

// Ends a thread's queue when the thread exits: pending senders are released
// and its windows leave the table (their objects may already be gone, so no
// message is sent).
struct QueueHolder {
  std::shared_ptr<ThreadQueue> queue;
  ~QueueHolder() {
    tQueueEnded = true;
    if (!queue) return;
    State& s = GState();
    std::vector<HWND> gone;
    {
      std::lock_guard<std::mutex> lock(s.m);
      for (auto it = s.windows.begin(); it != s.windows.end();) {
        if (it->second->tid == queue->tid) {
          it->second->alive = false;
          gone.push_back(it->second->hwnd);
          it = s.windows.erase(it);
        } else {
          ++it;
        }
      }
      for (HWND h : gone) {
        std::erase(s.topLevels, h);
        for (auto& [n, w] : s.windows) std::erase(w->children, h);
        if (s.foreground == h) s.foreground = nullptr;
      }
      s.queues.erase(queue->tid);
    }
    std::deque<std::shared_ptr<SentMessage>> pending;
    {
      std::lock_guard<std::mutex> lock(queue->m);
      queue->alive = false;
      pending.swap(queue->sent);
      queue->posted.clear();
      queue->timers.clear();
    }
    for (auto& sm : pending) {
      std::lock_guard<std::mutex> lock(sm->sender->m);
      sm->done = true;
      sm->sender->Wake();
    }
    if (IPresenter* p = GetPresenter()) {
      for (HWND h : gone) p->OnDestroy(h);
    }
  }
};

thread_local QueueHolder tQueue;

}  // namespace

State& GState() {
  // One table per process, never destroyed: threads may outlive static destruction.
  static State* s = &Shared<State>("windows.state");
  return *s;
}

DWORD CurrentTid() {
  thread_local DWORD tid = static_cast<DWORD>(syscall(SYS_gettid));
  return tid;
}

DWORD CurrentPid() { return static_cast<DWORD>(getpid()); }

HWND MakeHwnd(DWORD pid, std::uint32_t number) {
  return reinterpret_cast<HWND>(static_cast<std::uintptr_t>((static_cast<std::uint64_t>(pid) << 32) | number));
}

DWORD HwndPid(HWND hwnd) {
  return static_cast<DWORD>(static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(hwnd)) >> 32);
}

std::uint32_t HwndNumber(HWND hwnd) {
  return static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(hwnd) & 0xFFFFFFFFu);
}

bool IsLocalHwnd(HWND hwnd) { return hwnd != nullptr && HwndPid(hwnd) == CurrentPid(); }

std::shared_ptr<ThreadQueue> CurrentQueue() {
  if (tQueueEnded) {
    // Code running after the thread's queue ended (a window freed by a static destructor at exit)
    // sees an empty, ended queue of its own instead of the destroyed one.
    auto q = std::make_shared<ThreadQueue>();
    q->tid = CurrentTid();
    q->alive = false;
    return q;
  }
  if (tQueue.queue) return tQueue.queue;
  thread_local std::weak_ptr<ThreadQueue> known;  // made by another copy of the layer
  if (auto q = known.lock()) return q;
  State& s = GState();
  std::lock_guard<std::mutex> lock(s.m);
  auto it = s.queues.find(CurrentTid());
  if (it != s.queues.end()) {
    known = it->second;
    return it->second;
  }
  auto q = std::make_shared<ThreadQueue>();
  q->tid = CurrentTid();
  s.queues[q->tid] = q;
  tQueue.queue = q;  // this copy ends the queue when the thread exits
  return q;
}

std::shared_ptr<ThreadQueue> QueueOf(DWORD tid) {
  State& s = GState();
  std::lock_guard<std::mutex> lock(s.m);
  auto it = s.queues.find(tid);
  return it == s.queues.end() ? nullptr : it->second;
}

std::shared_ptr<Window> FindLocked(HWND hwnd) {
  if (!IsLocalHwnd(hwnd)) return nullptr;
  State& s = GState();
  auto it = s.windows.find(HwndNumber(hwnd));
  if (it == s.windows.end() || !it->second->alive) return nullptr;
  return it->second;
}

std::shared_ptr<Window> Find(HWND hwnd) {
  std::lock_guard<std::mutex> lock(GState().m);
  return FindLocked(hwnd);
}

bool IsDescendantLocked(HWND ancestor, HWND hwnd) {
  auto w = FindLocked(hwnd);
  while (w && w->parent) {
    if (w->parent == ancestor) return true;
    w = FindLocked(w->parent);
  }
  return false;
}

bool IsTopLevelPresented(const Window& w) { return !w.parent && !w.messageOnly; }

void WakeThread(DWORD tid) {
  if (auto q = QueueOf(tid)) {
    std::lock_guard<std::mutex> lock(q->m);
    q->Wake();
  }
}

void ForgetWindowMessages(HWND hwnd, DWORD tid) {
  auto q = QueueOf(tid);
  if (!q) return;
  std::lock_guard<std::mutex> lock(q->m);
  std::erase_if(q->timers, [&](const Timer& t) { return t.hwnd == hwnd; });
  std::erase_if(q->posted, [&](const MSG& m) { return m.hwnd == hwnd; });
}

void SetError(DWORD code) { tLastError = code; }

}  // namespace zu::win::detail

DWORD GetLastError() { return zu::win::detail::tLastError; }

void SetLastError(DWORD code) { zu::win::detail::tLastError = code; }
