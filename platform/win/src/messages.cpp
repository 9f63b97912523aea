// Per-thread message queues: posting, sending, retrieval, dispatch and timers.
#include <algorithm>
#include <cwctype>

#include "internal.h"
#include "shared.h"
#include "keystate.h"
#include "remote.h"
#include "win/clock.h"
#include "win/imm.h"
#include "win/presenter.h"

using namespace zu::win::detail;

namespace {

const HWND kThreadOnly = reinterpret_cast<HWND>(static_cast<intptr_t>(-1));
constexpr UINT kMinTimerMs = 10;  // USER_TIMER_MINIMUM
struct MessageState {
  std::atomic<UINT_PTR> nextTimerId{0x7F00};
};

MessageState& St() {
  static MessageState& s = zu::win::detail::Shared<MessageState>("messages");
  return s;
}

bool InRange(UINT msg, UINT lo, UINT hi) { return (lo == 0 && hi == 0) || (msg >= lo && msg <= hi); }

bool HwndMatches(HWND filter, HWND hwnd) {
  if (!filter) return true;
  if (filter == kThreadOnly) return hwnd == nullptr;
  if (hwnd == filter) return true;
  return hwnd && IsChild(filter, hwnd);
}

POINT CursorNow() {
  POINT p;
  GetCursorPos(&p);
  return p;
}

void Complete(const std::shared_ptr<SentMessage>& sm, LRESULT result) {
  std::lock_guard<std::mutex> lock(sm->sender->m);
  sm->result = result;
  sm->done = true;
  sm->sender->Wake();
}

// Handles the oldest message sent to this thread by another one.
bool ProcessOneSent(const std::shared_ptr<ThreadQueue>& q) {
  std::shared_ptr<SentMessage> sm;
  {
    std::lock_guard<std::mutex> lock(q->m);
    while (!q->sent.empty()) {
      sm = q->sent.front();
      q->sent.pop_front();
      if (!sm->cancelled.load()) break;
      sm.reset();
    }
  }
  if (!sm) return false;
  ++q->sendDepth;
  LRESULT r = 0;
  if (sm->msg == kDestroyOnOwnerThread) {
    r = DestroyWindow(sm->hwnd);
  } else {
    r = CallProc(sm->hwnd, sm->msg, sm->wParam, sm->lParam);
  }
  --q->sendDepth;
  Complete(sm, r);
  return true;
}

int ProcessAllSent(const std::shared_ptr<ThreadQueue>& q) {
  int n = 0;
  while (ProcessOneSent(q)) ++n;
  return n;
}

// Next message in Windows order: posted, quit, paint, timer. Sent messages are
// handled first and never returned.
bool TryGet(const std::shared_ptr<ThreadQueue>& q, MSG* out, HWND filter, UINT lo, UINT hi, bool remove) {
  ProcessAllSent(q);
  {
    std::lock_guard<std::mutex> lock(q->m);
    for (auto it = q->posted.begin(); it != q->posted.end(); ++it) {
      if (!InRange(it->message, lo, hi)) continue;
      // IsChild takes the table lock: allowed order is table then queue, so check without it.
      if (filter && filter != kThreadOnly && it->hwnd != filter) continue;
      if (filter == kThreadOnly && it->hwnd) continue;
      *out = *it;
      if (remove) q->posted.erase(it);
      return true;
    }
    if (q->quit && InRange(WM_QUIT, lo, hi)) {
      *out = MSG{};
      out->message = WM_QUIT;
      out->wParam = static_cast<WPARAM>(q->quitCode);
      out->time = GetTickCount();
      if (remove) q->quit = false;
      return true;
    }
  }
  if (filter && filter != kThreadOnly) {
    // Posted messages of the filter window's children.
    std::vector<MSG> candidates;
    {
      std::lock_guard<std::mutex> lock(q->m);
      candidates.assign(q->posted.begin(), q->posted.end());
    }
    for (const MSG& m : candidates) {
      if (!InRange(m.message, lo, hi) || !HwndMatches(filter, m.hwnd)) continue;
      std::lock_guard<std::mutex> lock(q->m);
      auto it = std::find_if(q->posted.begin(), q->posted.end(), [&](const MSG& x) {
        return x.hwnd == m.hwnd && x.message == m.message && x.wParam == m.wParam && x.lParam == m.lParam &&
               x.time == m.time;
      });
      if (it == q->posted.end()) continue;
      *out = *it;
      if (remove) q->posted.erase(it);
      return true;
    }
  }
  if (InRange(WM_PAINT, lo, hi)) {
    State& s = GState();
    std::lock_guard<std::mutex> lock(s.m);
    for (auto& [n, w] : s.windows) {
      if (w->tid != q->tid || !w->invalid || !w->alive) continue;
      bool visible = (w->style & WS_VISIBLE) != 0;
      for (auto p = FindLocked(w->parent); p && visible; p = FindLocked(p->parent))
        visible = (p->style & WS_VISIBLE) != 0;
      if (!visible) continue;
      if (filter == kThreadOnly) continue;
      if (filter && w->hwnd != filter && !IsDescendantLocked(filter, w->hwnd)) continue;
      *out = MSG{w->hwnd, WM_PAINT, 0, 0, GetTickCount(), s.cursor};
      if (remove) {
        // Validated on retrieval: the handler paints what GetUpdateRect reports.
        w->paintRect = w->invalidRect;
        w->invalid = false;
      }
      return true;
    }
  }
  if (InRange(WM_TIMER, lo, hi)) {
    const std::uint64_t now = zu::win::clock::NowMs();
    std::vector<Timer> due;
    {
      std::lock_guard<std::mutex> lock(q->m);
      for (const Timer& t : q->timers)
        if (t.due <= now) due.push_back(t);
    }
    std::sort(due.begin(), due.end(), [](const Timer& a, const Timer& b) { return a.due < b.due; });
    for (const Timer& t : due) {
      if (!HwndMatches(filter, t.hwnd)) continue;
      std::lock_guard<std::mutex> lock(q->m);
      auto it = std::find_if(q->timers.begin(), q->timers.end(),
                             [&](const Timer& x) { return x.hwnd == t.hwnd && x.id == t.id && x.due <= now; });
      if (it == q->timers.end()) continue;
      *out = MSG{t.hwnd, WM_TIMER, t.id, reinterpret_cast<LPARAM>(t.proc), static_cast<DWORD>(now), POINT{}};
      if (remove) it->due = now + it->interval;
      return true;
    }
  }
  return false;
}

std::uint64_t NextTimerDelayLocked(const ThreadQueue& q) {
  std::uint64_t next = INFINITE;
  const std::uint64_t now = zu::win::clock::NowMs();
  for (const Timer& t : q.timers) next = std::min<std::uint64_t>(next, t.due > now ? t.due - now : 0);
  return next;
}

// Waits until something new reaches the queue or a timer falls due.
void WaitForChange(const std::shared_ptr<ThreadQueue>& q, std::uint64_t seen) {
  std::unique_lock<std::mutex> lock(q->m);
  const std::uint64_t now = zu::win::clock::NowMs();
  const std::uint64_t delay = NextTimerDelayLocked(*q);
  if (delay == 0) return;
  // The timer's due time is absolute: a clock advanced while this thread got here must not push it back.
  const std::uint64_t due = delay == INFINITE ? 0 : now + delay;
  zu::win::clock::WaitFor(lock, q->cv, delay, [&] {
    return q->serial != seen || !q->sent.empty() || (due != 0 && zu::win::clock::NowMs() >= due);
  });
}

std::uint64_t Serial(const std::shared_ptr<ThreadQueue>& q) {
  std::lock_guard<std::mutex> lock(q->m);
  return q->serial;
}

bool PostTo(const std::shared_ptr<ThreadQueue>& q, HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  MSG m{hwnd, msg, wParam, lParam, GetTickCount(), CursorNow()};
  std::lock_guard<std::mutex> lock(q->m);
  if (!q->alive) return false;
  q->posted.push_back(m);
  q->Wake();
  return true;
}

}  // namespace

namespace zu::win::detail {

int ProcessPendingSends() {
  auto q = CurrentQueue();
  return ProcessAllSent(q);
}

LRESULT CallProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  WNDPROC proc = nullptr;
  {
    std::lock_guard<std::mutex> lock(GState().m);
    if (IsLocalHwnd(hwnd)) {
      auto it = GState().windows.find(HwndNumber(hwnd));
      // WM_NCDESTROY still reaches a window that is on its way out.
      if (it != GState().windows.end()) proc = it->second->proc;
    }
  }
  if (!proc) return 0;
  return proc(hwnd, msg, wParam, lParam);
}

LRESULT SendInternal(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam, std::uint64_t timeoutMs, bool* ok) {
  *ok = false;
  if (!hwnd) {
    SetError(ERROR_INVALID_WINDOW_HANDLE);
    return 0;
  }
  if (!IsLocalHwnd(hwnd)) return RemoteSend(hwnd, msg, wParam, lParam, timeoutMs, ok);
  auto w = Find(hwnd);
  if (!w) {
    SetError(ERROR_INVALID_WINDOW_HANDLE);
    return 0;
  }
  if (w->tid == CurrentTid()) {
    *ok = true;
    if (msg == kDestroyOnOwnerThread) return DestroyWindow(hwnd);
    return CallProc(hwnd, msg, wParam, lParam);
  }
  auto target = QueueOf(w->tid);
  auto me = CurrentQueue();
  if (!target) {
    SetError(ERROR_INVALID_WINDOW_HANDLE);
    return 0;
  }
  auto sm = std::make_shared<SentMessage>();
  sm->hwnd = hwnd;
  sm->msg = msg;
  sm->wParam = wParam;
  sm->lParam = lParam;
  sm->sender = me;
  {
    std::lock_guard<std::mutex> lock(target->m);
    if (!target->alive) {
      SetError(ERROR_INVALID_WINDOW_HANDLE);
      return 0;
    }
    target->sent.push_back(sm);
    target->Wake();
  }
  const bool infinite = timeoutMs >= INFINITE;
  const std::uint64_t deadline = infinite ? 0 : clock::NowMs() + timeoutMs;
  for (;;) {
    std::unique_lock<std::mutex> lock(me->m);
    if (sm->done) {
      *ok = true;
      return sm->result;
    }
    if (!me->sent.empty()) {
      // Serve sends addressed to us meanwhile: two threads sending to each other never deadlock.
      lock.unlock();
      ProcessOneSent(me);
      continue;
    }
    std::uint64_t remaining = INFINITE;
    if (!infinite) {
      const std::uint64_t now = clock::NowMs();
      if (now >= deadline) {
        sm->cancelled = true;
        SetError(ERROR_TIMEOUT);
        return 0;
      }
      remaining = deadline - now;
    }
    clock::WaitFor(lock, me->cv, remaining, [&] { return sm->done || !me->sent.empty(); });
  }
}

}  // namespace zu::win::detail

BOOL PostMessageW(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  if (!hwnd) return PostThreadMessageW(CurrentTid(), msg, wParam, lParam);
  if (!IsLocalHwnd(hwnd)) return RemotePost(hwnd, msg, wParam, lParam) ? TRUE : FALSE;
  auto w = Find(hwnd);
  if (w) {
    // A window being destroyed dispatches no more posted messages: refusing the post tells the sender,
    // instead of dropping the message (and what it carries) unread.
    std::lock_guard<std::mutex> lock(GState().m);
    if (w->destroying) w = nullptr;
  }
  auto q = w ? QueueOf(w->tid) : nullptr;
  if (!q || !PostTo(q, hwnd, msg, wParam, lParam)) {
    SetError(ERROR_INVALID_WINDOW_HANDLE);
    return FALSE;
  }
  return TRUE;
}

BOOL PostMessageA(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) { return PostMessageW(hwnd, msg, wParam, lParam); }

LRESULT SendMessageW(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  bool ok = false;
  return SendInternal(hwnd, msg, wParam, lParam, INFINITE, &ok);
}

LRESULT SendMessageA(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  return SendMessageW(hwnd, msg, wParam, lParam);
}

LRESULT SendMessageTimeoutW(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam, UINT, UINT timeoutMs,
                            DWORD_PTR* result) {
  bool ok = false;
  LRESULT r = SendInternal(hwnd, msg, wParam, lParam, timeoutMs, &ok);
  if (result) *result = ok ? static_cast<DWORD_PTR>(r) : 0;
  return ok ? TRUE : FALSE;
}

BOOL PostThreadMessageW(DWORD threadId, UINT msg, WPARAM wParam, LPARAM lParam) {
  auto q = threadId == CurrentTid() ? CurrentQueue() : QueueOf(threadId);
  if (!q || !PostTo(q, nullptr, msg, wParam, lParam)) {
    SetError(1444);  // ERROR_INVALID_THREAD_ID
    return FALSE;
  }
  return TRUE;
}

BOOL GetMessageW(LPMSG msg, HWND hwnd, UINT filterMin, UINT filterMax) {
  if (!msg || (hwnd && hwnd != kThreadOnly && !IsWindow(hwnd))) {
    SetError(ERROR_INVALID_WINDOW_HANDLE);
    return -1;
  }
  auto q = CurrentQueue();
  for (;;) {
    const std::uint64_t seen = Serial(q);
    if (TryGet(q, msg, hwnd, filterMin, filterMax, true)) {
      q->lastMessageTime = msg->time;
      return msg->message == WM_QUIT ? FALSE : TRUE;
    }
    WaitForChange(q, seen);
  }
}

BOOL PeekMessageW(LPMSG msg, HWND hwnd, UINT filterMin, UINT filterMax, UINT removeMsg) {
  if (!msg) return FALSE;
  auto q = CurrentQueue();
  if (!TryGet(q, msg, hwnd, filterMin, filterMax, (removeMsg & PM_REMOVE) != 0)) return FALSE;
  if (removeMsg & PM_REMOVE) q->lastMessageTime = msg->time;
  return TRUE;
}

// Characters come from the input source as their own WM_CHAR messages.
BOOL TranslateMessage(const MSG* msg) {
  return msg && (msg->message == WM_KEYDOWN || msg->message == WM_SYSKEYDOWN) ? TRUE : FALSE;
}

LRESULT DispatchMessageW(const MSG* msg) {
  if (!msg) return 0;
  TrackKeyMessage(*msg);
  if (msg->message == WM_TIMER && msg->lParam) {
    if (msg->hwnd && !IsWindow(msg->hwnd)) return 0;
    reinterpret_cast<TIMERPROC>(msg->lParam)(msg->hwnd, WM_TIMER, msg->wParam, GetTickCount());
    return 0;
  }
  if (!msg->hwnd) return 0;
  auto w = Find(msg->hwnd);
  if (!w || w->tid != CurrentTid()) return 0;
  const LRESULT r = CallProc(msg->hwnd, msg->message, msg->wParam, msg->lParam);
  if (msg->message == WM_PAINT) {
    std::lock_guard<std::mutex> lock(GState().m);
    if (auto pw = FindLocked(msg->hwnd)) pw->paintRect = RECT{};
  }
  return r;
}

void PostQuitMessage(int exitCode) {
  auto q = CurrentQueue();
  std::lock_guard<std::mutex> lock(q->m);
  q->quit = true;
  q->quitCode = exitCode;
  q->Wake();
}

BOOL WaitMessage() {
  auto q = CurrentQueue();
  const std::uint64_t seen = Serial(q);
  MSG m;
  if (TryGet(q, &m, nullptr, 0, 0, false)) return TRUE;
  WaitForChange(q, seen);
  return TRUE;
}

BOOL InSendMessage() { return CurrentQueue()->sendDepth > 0 ? TRUE : FALSE; }

DWORD GetMessageTime() { return CurrentQueue()->lastMessageTime; }

UINT_PTR SetTimer(HWND hwnd, UINT_PTR id, UINT elapseMs, TIMERPROC proc) {
  std::shared_ptr<ThreadQueue> q;
  if (hwnd) {
    auto w = Find(hwnd);
    if (!w) {
      SetError(ERROR_INVALID_WINDOW_HANDLE);
      return 0;
    }
    if (w->tid != CurrentTid()) {
      SetError(ERROR_ACCESS_DENIED);  // timers belong to the window's own thread
      return 0;
    }
  }
  q = CurrentQueue();
  const UINT interval = std::max(elapseMs, kMinTimerMs);
  std::lock_guard<std::mutex> lock(q->m);
  if (!hwnd) {
    // A thread timer gets a fresh id unless it replaces one of ours.
    auto it =
        std::find_if(q->timers.begin(), q->timers.end(), [&](const Timer& t) { return !t.hwnd && id && t.id == id; });
    if (it == q->timers.end()) id = St().nextTimerId.fetch_add(1);
  }
  std::erase_if(q->timers, [&](const Timer& t) { return t.hwnd == hwnd && t.id == id; });
  q->timers.push_back(Timer{hwnd, id, interval, zu::win::clock::NowMs() + interval, proc});
  q->Wake();
  return hwnd ? (id ? id : 1) : id;
}

BOOL KillTimer(HWND hwnd, UINT_PTR id) {
  auto q = CurrentQueue();
  std::lock_guard<std::mutex> lock(q->m);
  const auto before = q->timers.size();
  std::erase_if(q->timers, [&](const Timer& t) { return t.hwnd == hwnd && t.id == id; });
  // A WM_TIMER already queued is not taken back; Windows behaves the same.
  return q->timers.size() != before ? TRUE : FALSE;
}

LRESULT CallWindowProcW(WNDPROC proc, HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  return proc ? proc(hwnd, msg, wParam, lParam) : 0;
}

LRESULT DefWindowProcW(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  switch (msg) {
    case WM_NCCREATE: {
      auto* cs = reinterpret_cast<CREATESTRUCTW*>(lParam);
      if (cs && cs->lpszName) DefSetText(hwnd, cs->lpszName);
      return TRUE;
    }
    case WM_CLOSE: DestroyWindow(hwnd); return 0;
    case WM_SETTEXT: return DefSetText(hwnd, reinterpret_cast<LPCWSTR>(lParam));
    case WM_GETTEXT: return DefGetText(hwnd, wParam, reinterpret_cast<LPWSTR>(lParam));
    case WM_GETTEXTLENGTH: return GetWindowTextLengthW(hwnd);
    case WM_WINDOWPOSCHANGED: {
      const auto* wp = reinterpret_cast<const WINDOWPOS*>(lParam);
      if (!wp) return 0;
      if (!(wp->flags & SWP_NOMOVE)) SendMessageW(hwnd, WM_MOVE, 0, MAKELPARAM(wp->x, wp->y));
      if (!(wp->flags & SWP_NOSIZE)) {
        const WPARAM kind = IsZoomed(hwnd) ? SIZE_MAXIMIZED : (IsIconic(hwnd) ? SIZE_MINIMIZED : SIZE_RESTORED);
        SendMessageW(hwnd, WM_SIZE, kind, MAKELPARAM(wp->cx, wp->cy));
      }
      return 0;
    }
    case WM_SYSCOMMAND:
      switch (wParam & 0xFFF0) {
        case SC_CLOSE: PostMessageW(hwnd, WM_CLOSE, 0, 0); return 0;
        case SC_MINIMIZE: ShowWindow(hwnd, SW_MINIMIZE); return 0;
        case SC_MAXIMIZE: ShowWindow(hwnd, SW_MAXIMIZE); return 0;
        case SC_RESTORE: ShowWindow(hwnd, SW_RESTORE); return 0;
        default: return 0;
      }
    case WM_SYSKEYDOWN:
      if (wParam == VK_F4) PostMessageW(GetAncestor(hwnd, GA_ROOT), WM_SYSCOMMAND, SC_CLOSE, 0);
      return 0;
    case WM_ACTIVATE:
      if (LOWORD(wParam) != 0 && !IsIconic(hwnd)) {
        HWND focus = GetFocus();
        if (!focus || GetAncestor(focus, GA_ROOT) != hwnd) SetFocus(hwnd);
      }
      return 0;
    case WM_IME_COMPOSITION:
      // An unhandled result string arrives as characters.
      if (lParam & GCS_RESULTSTR) {
        HIMC context = ImmGetContext(hwnd);
        const LONG bytes = ImmGetCompositionStringW(context, GCS_RESULTSTR, nullptr, 0);
        std::wstring text(bytes > 0 ? static_cast<std::size_t>(bytes) / sizeof(wchar_t) : 0, L'\0');
        if (!text.empty()) ImmGetCompositionStringW(context, GCS_RESULTSTR, text.data(), static_cast<DWORD>(bytes));
        ImmReleaseContext(hwnd, context);
        for (wchar_t c : text) SendMessageW(hwnd, WM_IME_CHAR, static_cast<WPARAM>(c), 1);
      }
      return 0;
    case WM_IME_CHAR: PostMessageW(hwnd, WM_CHAR, wParam, lParam); return 0;
    case WM_NCHITTEST: return HTCLIENT;
    case WM_MOUSEACTIVATE: return 1;  // MA_ACTIVATE
    case WM_NCACTIVATE: return TRUE;
    case WM_ERASEBKGND: return 1;
    case WM_NCCALCSIZE: return 0;
    default: return 0;
  }
}
