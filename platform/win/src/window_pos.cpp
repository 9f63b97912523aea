// Visibility, geometry, z-order, activation, focus, capture and painting.
#include <algorithm>

#include "internal.h"
#include "remote.h"
#include "win/display.h"
#include "win/presenter.h"

using namespace zu::win::detail;

namespace {

// Keeps window state in the shared GState() and announces changes to windows by message and to the
// presenter by callback. Geometry and z-order changes run through Place, visibility through
// SetVisible, activation through SetActive and Deactivate; the exported functions choose and order
// these steps. Helpers ending in Locked expect the caller to hold GState().m, a non-recursive
// mutex, so messages and presenter calls go out after it is released. A message handler may call
// back in or destroy the window, which is why handles are looked up again after a send.
LRESULT Send(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  bool ok = false;
  return SendInternal(hwnd, msg, wParam, lParam, INFINITE, &ok);
}

bool IsEmpty(const RECT& r) { return r.right <= r.left || r.bottom <= r.top; }

// Gives a bounding box, not an exact region: {0,0,10,10} and {50,50,60,60} become {0,0,60,60}. An
// empty operand is dropped first, else its corners would stretch the result.
RECT Union(const RECT& a, const RECT& b) {
  if (IsEmpty(a)) return b;
  if (IsEmpty(b)) return a;
  return RECT{std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
              std::max(a.bottom, b.bottom)};
}

// Screen offset of a window's client origin. Caller holds the lock.
POINT OriginLocked(const Window& w) {
  // Each rect is relative to its parent, so the offsets of the ancestors add up: a child at 10,10
  // in a top-level window at 100,50 starts at 110,60.
  POINT p{w.rect.left, w.rect.top};
  auto parent = FindLocked(w.parent);
  while (parent) {
    p.x += parent->rect.left;
    p.y += parent->rect.top;
    parent = FindLocked(parent->parent);
  }
  return p;
}

bool VisibleLocked(const Window& w) {
  if (!(w.style & WS_VISIBLE)) return false;
  auto p = FindLocked(w.parent);
  while (p) {
    if (!(p->style & WS_VISIBLE)) return false;
    p = FindLocked(p->parent);
  }
  return true;
}

std::vector<HWND> TopLevelOrder() {
  std::lock_guard<std::mutex> lock(GState().m);
  return GState().topLevels;
}

// Moves a window in its sibling list. Caller holds the lock. Returns true for a top-level change.
bool ReorderLocked(Window& w, HWND insertAfter) {
  State& s = GState();
  std::vector<HWND>& list = w.parent ? FindLocked(w.parent)->children : s.topLevels;
  if (w.messageOnly) return false;
  const bool top = !w.parent;
  // The style bit decides the band, and HWND_TOP leaves it as it is. HWND_BOTTOM clears it,
  // because a topmost window at the end of the list would break the rule that topmost windows come
  // first.
  if (top) {
    if (insertAfter == HWND_TOPMOST) w.exStyle |= WS_EX_TOPMOST;
    if (insertAfter == HWND_NOTOPMOST || insertAfter == HWND_BOTTOM) w.exStyle &= ~static_cast<DWORD>(WS_EX_TOPMOST);
  }
  // Taken out before a position is searched: erasing later would invalidate the iterator, and the
  // window must not count as its own neighbour.
  std::erase(list, w.hwnd);
  auto isTopmost = [&](HWND h) {
    auto o = FindLocked(h);
    return o && (o->exStyle & WS_EX_TOPMOST);
  };
  std::vector<HWND>::iterator pos;
  // The front of the list is the top of the z-order. With topmost T1, T2 and normal N1, a normal
  // window sent to HWND_TOP lands at index 2, right behind T2; a child simply goes first.
  if (insertAfter == HWND_BOTTOM) {
    pos = list.end();
  } else if (insertAfter == HWND_TOP || insertAfter == HWND_TOPMOST || insertAfter == HWND_NOTOPMOST) {
    // Front of its band: topmost windows lead the list.
    pos = (top && !(w.exStyle & WS_EX_TOPMOST)) ? std::find_if_not(list.begin(), list.end(), isTopmost) : list.begin();
  } else {
    // An insertAfter that is not in the list leaves pos at the end, before the band limits below
    // apply.
    pos = std::find(list.begin(), list.end(), insertAfter);
    if (pos != list.end()) ++pos;
    if (top) {
      // A window cannot sit between topmost ones unless it is topmost itself.
      auto firstNormal = std::find_if_not(list.begin(), list.end(), isTopmost);
      // With T1, T2, N1 in the list, a normal window put after T1 moves from index 1 to 2, and a
      // topmost one put after N1 moves back from 3 to 2.
      if (!(w.exStyle & WS_EX_TOPMOST) && pos < firstNormal) pos = firstNormal;
      if ((w.exStyle & WS_EX_TOPMOST) && pos > firstNormal) pos = firstNormal;
    }
  }
  list.insert(pos, w.hwnd);
  if (top) {
    // Owned windows stay above their owner.
    for (auto& [n, o] : s.windows) {
      if (o->owner != w.hwnd || o->parent || o->messageOnly) continue;
      auto at = std::find(list.begin(), list.end(), o->hwnd);
      auto me = std::find(list.begin(), list.end(), w.hwnd);
      // An owned window behind its owner is reinserted right in front of it: A, W, O becomes A, O,
      // W. One already in front keeps its place.
      if (at > me) {
        list.erase(at);
        me = std::find(list.begin(), list.end(), w.hwnd);
        list.insert(me, o->hwnd);
      }
    }
  }
  // True for a top-level window even if it ends up where it was, so the presenter may be told an
  // unchanged order.
  return top;
}

// Applies a new placement with the WINDOWPOS messages around it. True when the rectangle changed.
bool Place(HWND hwnd, HWND insertAfter, int x, int y, int cx, int cy, UINT flags) {
  WINDOWPOS wp;
  wp.hwnd = hwnd;
  wp.hwndInsertAfter = insertAfter;
  wp.x = x;
  wp.y = y;
  wp.cx = cx;
  wp.cy = cy;
  wp.flags = flags;
  // The handler may rewrite wp, so from here on position, size, flags and insertAfter are read
  // from wp and not from the parameters.
  Send(hwnd, WM_WINDOWPOSCHANGING, 0, reinterpret_cast<LPARAM>(&wp));
  std::shared_ptr<Window> w;
  bool zChanged = false;
  bool moved = false;
  bool presented = false;
  RECT screen{};
  {
    std::lock_guard<std::mutex> lock(GState().m);
    w = FindLocked(hwnd);
    if (!w) return false;
    RECT r = w->rect;
    if (!(wp.flags & SWP_NOMOVE)) {
      // The right and bottom edges go first because they need the old left and top to keep the
      // size: {10,10,110,60} moved to 30,20 becomes {30,20,130,70}.
      r.right = wp.x + (r.right - r.left);
      r.bottom = wp.y + (r.bottom - r.top);
      r.left = wp.x;
      r.top = wp.y;
    }
    if (!(wp.flags & SWP_NOSIZE)) {
      r.right = r.left + std::max(wp.cx, 0);
      r.bottom = r.top + std::max(wp.cy, 0);
    }
    moved = r.left != w->rect.left || r.top != w->rect.top || r.right != w->rect.right || r.bottom != w->rect.bottom;
    // Lets the receiver of WM_WINDOWPOSCHANGED see from the flags that nothing moved, whatever the
    // caller asked for.
    if (!moved) wp.flags |= SWP_NOMOVE | SWP_NOSIZE;
    w->rect = r;
    // Only a normal window updates restoreRect. While it is minimised or maximised, the last
    // normal rectangle stays there for ShowWindow to return to, so WS_MAXIMIZE has to be set
    // before Place is called with the work area.
    if (!(w->style & (WS_MINIMIZE | WS_MAXIMIZE))) w->restoreRect = r;
    if (!(wp.flags & SWP_NOZORDER)) zChanged = ReorderLocked(*w, wp.hwndInsertAfter);
    presented = IsTopLevelPresented(*w) && w->created;
    const POINT o = OriginLocked(*w);
    screen = RECT{o.x, o.y, o.x + (r.right - r.left), o.y + (r.bottom - r.top)};
  }
  // Reports the outcome in parent coordinates, since fields masked by SWP_NOMOVE or SWP_NOSIZE may
  // still hold the caller's unused zeros.
  wp.x = w->rect.left;
  wp.y = w->rect.top;
  wp.cx = w->rect.right - w->rect.left;
  wp.cy = w->rect.bottom - w->rect.top;
  Send(hwnd, WM_WINDOWPOSCHANGED, 0, reinterpret_cast<LPARAM>(&wp));
  if (presented) {
    if (auto* p = zu::win::GetPresenter()) {
      if (moved) p->OnMoveSize(hwnd, screen);
      if (zChanged) p->OnZOrder(TopLevelOrder());
    }
  }
  return moved;
}

// Shows or hides; false when the visibility did not change.
bool SetVisible(HWND hwnd, bool visible, int cmd) {
  std::shared_ptr<Window> w;
  {
    std::lock_guard<std::mutex> lock(GState().m);
    w = FindLocked(hwnd);
    if (!w) return false;
    const bool was = (w->style & WS_VISIBLE) != 0;
    if (was == visible) return false;
  }
  Send(hwnd, WM_SHOWWINDOW, visible ? TRUE : FALSE, 0);
  bool presented = false;
  {
    std::lock_guard<std::mutex> lock(GState().m);
    // The shared pointer keeps the object alive, but the WM_SHOWWINDOW handler may have taken the
    // window out of the table.
    if (!FindLocked(hwnd)) return false;
    if (visible) {
      w->style |= WS_VISIBLE;
    } else {
      w->style &= ~static_cast<DWORD>(WS_VISIBLE);
      for (auto& [tid, q] : GState().queues) {
        if (q->focus == hwnd || (q->focus && IsDescendantLocked(hwnd, q->focus))) q->focus = nullptr;
      }
    }
    presented = IsTopLevelPresented(*w) && w->created;
  }
  if (presented) {
    if (auto* p = zu::win::GetPresenter()) p->OnShow(hwnd, visible, cmd);
  }
  // Comes after the lock has ended, because InvalidateRect takes the mutex itself, and after the
  // style change, because UpdateWindow paints visible windows only.
  if (visible) InvalidateRect(hwnd, nullptr, TRUE);
  return true;
}

// A visible window that is minimised, maximised or restored tells the presenter too.
void ShowState(HWND hwnd, int cmd) {
  if (SetVisible(hwnd, true, cmd)) return;
  auto w = Find(hwnd);
  if (w && IsTopLevelPresented(*w) && w->created) {
    if (auto* p = zu::win::GetPresenter()) p->OnShow(hwnd, true, cmd);
  }
}

RECT WorkAreaOf(HWND hwnd) {
  MONITORINFO mi;
  if (GetMonitorInfoW(MonitorFromWindow(hwnd, MONITOR_DEFAULTTONEAREST), &mi)) return mi.rcWork;
  return PrimaryWorkArea();
}

void SetActive(HWND hwnd) {
  auto w = Find(hwnd);
  if (!w || w->parent || w->messageOnly) return;
  auto q = QueueOf(w->tid);
  if (!q) return;
  HWND old = nullptr;
  {
    std::lock_guard<std::mutex> lock(GState().m);
    old = q->active;
    if (old == hwnd) {
      GState().foreground = hwnd;
      return;
    }
    // True when this window comes up while another program has the keyboard: LoseForeground
    // emptied q->active and set keyboardElsewhere. ActivateSuccessor reads it when the window goes
    // and then leaves the keyboard with that program. The queue's flag is used up here.
    w->activatedFromElsewhere = !old && q->keyboardElsewhere;
    q->keyboardElsewhere = false;
    q->active = hwnd;
    GState().foreground = hwnd;
  }
  // The old window is told first, at a time when q->active already names the new one, so a handler
  // that asks for the active window does not get the old one.
  if (old && IsWindow(old)) {
    Send(old, WM_NCACTIVATE, FALSE, 0);
    Send(old, WM_ACTIVATE, 0 /*WA_INACTIVE*/, reinterpret_cast<LPARAM>(hwnd));
  }
  Send(hwnd, WM_NCACTIVATE, TRUE, 0);
  Send(hwnd, WM_ACTIVATE, 1 /*WA_ACTIVE*/, reinterpret_cast<LPARAM>(old));
  if (auto* p = zu::win::GetPresenter()) p->OnForeground(hwnd);
}

}  // namespace

namespace zu::win::detail {

// After the active window goes (hidden, minimised, destroyed), its owner takes
// over when it can, else the next window of the thread in z-order. A window
// without an owner that became active while another program had the keyboard
// (a box that popped up over it) hands nothing on: the keyboard goes back to
// that program, which the display does, and no window of ours is raised over it.
void ActivateSuccessor(HWND gone) {
  HWND next = nullptr;
  {
    std::lock_guard<std::mutex> lock(GState().m);
    // The window must still be in the table, as its owner and thread are read from it; a caller
    // that destroys it has to come here before removing it.
    auto g = GState().windows.find(HwndNumber(gone));
    if (g == GState().windows.end()) return;
    const auto& w = g->second;
    auto q = GState().queues.find(w->tid);
    // A handler of the deactivation messages may have activated another window already; that
    // choice stands.
    if (q == GState().queues.end() || q->second->active) return;
    auto usable = [&](HWND h) {
      auto c = FindLocked(h);
      return c && h != gone && c->tid == w->tid && c->created && (c->style & WS_VISIBLE) &&
             !(c->style & (WS_DISABLED | WS_MINIMIZE)) && !(c->exStyle & WS_EX_NOACTIVATE);
    };
    if (w->owner && usable(w->owner)) {
      next = w->owner;
    } else if (w->activatedFromElsewhere) {
      // Set again so that the next window to pop up is also known to come up over another program.
      q->second->keyboardElsewhere = true;
    } else {
      // The list runs front to back, so the first usable window is the uppermost.
      for (HWND h : GState().topLevels)
        if (usable(h)) {
          next = h;
          break;
        }
    }
  }
  if (next) SetActive(next);
}

}  // namespace zu::win::detail

namespace {

void Deactivate(HWND hwnd) {
  auto w = Find(hwnd);
  if (!w) return;
  auto q = QueueOf(w->tid);
  if (!q) return;
  {
    std::lock_guard<std::mutex> lock(GState().m);
    if (q->active != hwnd) return;
    // Cleared before the messages and before ActivateSuccessor, which returns at once while the
    // queue has an active window.
    q->active = nullptr;
    if (GState().foreground == hwnd) GState().foreground = nullptr;
  }
  Send(hwnd, WM_NCACTIVATE, FALSE, 0);
  Send(hwnd, WM_ACTIVATE, 0, 0);
  ActivateSuccessor(hwnd);
}

void RaiseAndActivate(HWND hwnd) {
  Place(hwnd, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
  SetActive(hwnd);
}

}  // namespace

BOOL IsWindow(HWND hwnd) {
  if (!hwnd) return FALSE;
  if (hwnd == GetDesktopWindow()) return TRUE;
  if (!IsLocalHwnd(hwnd)) return RemoteIsWindow(hwnd) ? TRUE : FALSE;
  return Find(hwnd) ? TRUE : FALSE;
}

BOOL IsWindowVisible(HWND hwnd) {
  std::lock_guard<std::mutex> lock(GState().m);
  auto w = FindLocked(hwnd);
  return w && VisibleLocked(*w) ? TRUE : FALSE;
}

BOOL IsWindowEnabled(HWND hwnd) {
  std::lock_guard<std::mutex> lock(GState().m);
  auto w = FindLocked(hwnd);
  return w && !(w->style & WS_DISABLED) ? TRUE : FALSE;
}

BOOL IsIconic(HWND hwnd) {
  std::lock_guard<std::mutex> lock(GState().m);
  auto w = FindLocked(hwnd);
  return w && (w->style & WS_MINIMIZE) ? TRUE : FALSE;
}

BOOL IsZoomed(HWND hwnd) {
  std::lock_guard<std::mutex> lock(GState().m);
  auto w = FindLocked(hwnd);
  return w && (w->style & WS_MAXIMIZE) ? TRUE : FALSE;
}

BOOL ShowWindow(HWND hwnd, int cmd) {
  if (hwnd && !IsLocalHwnd(hwnd)) return RemoteShowWindow(hwnd, cmd) ? TRUE : FALSE;
  auto w = Find(hwnd);
  if (!w) {
    SetError(ERROR_INVALID_WINDOW_HANDLE);
    return FALSE;
  }
  DWORD style;
  {
    std::lock_guard<std::mutex> lock(GState().m);
    style = w->style;
  }
  const BOOL wasVisible = (style & WS_VISIBLE) ? TRUE : FALSE;
  const bool top = !w->parent && !w->messageOnly;
  // Each access takes the lock separately because the cases below send messages in between. Bits
  // in remove are cleared before those in add are set.
  auto setState = [&](DWORD add, DWORD remove) {
    std::lock_guard<std::mutex> lock(GState().m);
    w->style = (w->style & ~remove) | add;
  };
  auto has = [&](DWORD bits) {
    std::lock_guard<std::mutex> lock(GState().m);
    return (w->style & bits) != 0;
  };
  switch (cmd) {
    case SW_HIDE:
      if (!wasVisible) return FALSE;
      SetVisible(hwnd, false, cmd);
      if (top) Deactivate(hwnd);
      if (!w->parent) {
        Place(hwnd, nullptr, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_HIDEWINDOW);
      }
      break;
    case SW_MINIMIZE:
    case SW_SHOWMINIMIZED:
    case SW_SHOWMINNOACTIVE:
      if (!has(WS_MINIMIZE)) {
        // Read before setState clears WS_MAXIMIZE; SW_RESTORE needs it to go back to the maximised
        // state.
        w->restoreToMax = has(WS_MAXIMIZE);
        setState(WS_MINIMIZE, WS_MAXIMIZE);
        ShowState(hwnd, SW_MINIMIZE);
        // Minimising keeps the rectangle and does not call Place, so the size message is sent by
        // hand.
        Send(hwnd, WM_SIZE, SIZE_MINIMIZED, 0);
      } else {
        SetVisible(hwnd, true, SW_MINIMIZE);
      }
      if (top) Deactivate(hwnd);
      break;
    case SW_RESTORE:
      // Maximise, minimise, restore leads back to maximised: restoreToMax is true here and the
      // inner call clears it, so a second restore reaches the normal rectangle. SW_SHOWNORMAL
      // enters below this check and goes to the normal rectangle directly.
      if (has(WS_MINIMIZE) && w->restoreToMax) {
        ShowWindow(hwnd, SW_MAXIMIZE);
        return wasVisible;
      }
      [[fallthrough]];
    case SW_SHOWNORMAL:
    case SW_SHOWDEFAULT:
    case SW_SHOWNOACTIVATE: {
      w->restoreToMax = false;
      const bool changed = has(WS_MINIMIZE | WS_MAXIMIZE);
      // Copied before the style bits go, because from then on a move made by a message handler
      // overwrites restoreRect.
      const RECT r = w->restoreRect;
      setState(0, WS_MINIMIZE | WS_MAXIMIZE);
      if (changed) {
        ShowState(hwnd, SW_RESTORE);
        // WM_SIZE comes with the move; a restore to the same rectangle still reports it.
        if (!Place(hwnd, HWND_TOP, r.left, r.top, r.right - r.left, r.bottom - r.top,
                   top && cmd != SW_SHOWNOACTIVATE ? 0 : SWP_NOZORDER))
          Send(hwnd, WM_SIZE, SIZE_RESTORED, MAKELPARAM(r.right - r.left, r.bottom - r.top));
      } else {
        SetVisible(hwnd, true, cmd == SW_SHOWNOACTIVATE ? cmd : SW_RESTORE);
      }
      if (top && cmd != SW_SHOWNOACTIVATE) RaiseAndActivate(hwnd);
      break;
    }
    case SW_MAXIMIZE: {
      w->restoreToMax = false;
      const bool already = has(WS_MAXIMIZE);
      setState(WS_MAXIMIZE, WS_MINIMIZE);
      if (!already) ShowState(hwnd, SW_MAXIMIZE);
      RECT work{};
      if (w->parent) {
        GetClientRect(w->parent, &work);  // a child fills its parent
      } else {
        work = WorkAreaOf(hwnd);
      }
      // Place returns false when the rectangle already matched the work area. A newly maximised
      // window still needs its WM_SIZE then; one that was maximised before does not.
      if (!Place(hwnd, HWND_TOP, work.left, work.top, work.right - work.left, work.bottom - work.top,
                 top ? 0 : SWP_NOZORDER) &&
          !already)
        Send(hwnd, WM_SIZE, SIZE_MAXIMIZED, MAKELPARAM(work.right - work.left, work.bottom - work.top));
      if (top) SetActive(hwnd);
      break;
    }
    case SW_SHOW:
      SetVisible(hwnd, true, cmd);
      if (top) RaiseAndActivate(hwnd);
      break;
    case SW_SHOWNA: SetVisible(hwnd, true, cmd); break;
    default: SetError(ERROR_INVALID_PARAMETER); return FALSE;
  }
  return wasVisible;
}

BOOL EnableWindow(HWND hwnd, BOOL enable) {
  auto w = Find(hwnd);
  if (!w) {
    SetError(ERROR_INVALID_WINDOW_HANDLE);
    return FALSE;
  }
  bool wasDisabled;
  bool presented;
  {
    std::lock_guard<std::mutex> lock(GState().m);
    wasDisabled = (w->style & WS_DISABLED) != 0;
    // Both sides are true when a disabled window is disabled and false when an enabled one is
    // enabled; the old state is returned without a message.
    if (wasDisabled == !enable) return wasDisabled ? TRUE : FALSE;
    if (enable) {
      w->style &= ~static_cast<DWORD>(WS_DISABLED);
    } else {
      w->style |= WS_DISABLED;
      for (auto& [tid, q] : GState().queues)
        if (q->focus == hwnd) q->focus = nullptr;
    }
    presented = IsTopLevelPresented(*w) && w->created;
  }
  Send(hwnd, WM_ENABLE, enable ? TRUE : FALSE, 0);
  if (presented) {
    if (auto* p = zu::win::GetPresenter()) p->OnEnable(hwnd, enable != FALSE);
  }
  return wasDisabled ? TRUE : FALSE;
}

BOOL SetWindowPos(HWND hwnd, HWND insertAfter, int x, int y, int cx, int cy, UINT flags) {
  if (hwnd && !IsLocalHwnd(hwnd)) return RemoteSetWindowPos(hwnd, insertAfter, x, y, cx, cy, flags) ? TRUE : FALSE;
  auto w = Find(hwnd);
  if (!w) {
    SetError(ERROR_INVALID_WINDOW_HANDLE);
    return FALSE;
  }
  // Hiding comes before the move and showing after it, so the window is not seen jumping from one
  // place to the other.
  if (flags & SWP_HIDEWINDOW) SetVisible(hwnd, false, SW_HIDE);
  Place(hwnd, insertAfter, x, y, cx, cy, flags & ~static_cast<UINT>(SWP_SHOWWINDOW | SWP_HIDEWINDOW));
  if (flags & SWP_SHOWWINDOW) SetVisible(hwnd, true, SW_SHOWNA);
  // Moving a hidden window must not activate it, hence the visibility check after the show step.
  if (!(flags & SWP_NOACTIVATE) && !(flags & SWP_HIDEWINDOW) && !w->parent && !w->messageOnly && IsWindowVisible(hwnd))
    SetActive(hwnd);
  if (flags & SWP_HIDEWINDOW) Deactivate(hwnd);
  return TRUE;
}

BOOL MoveWindow(HWND hwnd, int x, int y, int width, int height, BOOL repaint) {
  if (!SetWindowPos(hwnd, nullptr, x, y, width, height, SWP_NOZORDER | SWP_NOACTIVATE)) return FALSE;
  if (repaint) InvalidateRect(hwnd, nullptr, TRUE);
  return TRUE;
}

// The desktop window covers the primary monitor.
bool DesktopRect(HWND hwnd, LPRECT rect) {
  if (hwnd != GetDesktopWindow() || !rect) return false;
  *rect = RECT{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
  return true;
}

BOOL GetWindowRect(HWND hwnd, LPRECT rect) {
  if (DesktopRect(hwnd, rect)) return TRUE;
  std::lock_guard<std::mutex> lock(GState().m);
  auto w = FindLocked(hwnd);
  if (!w || !rect) {
    SetError(ERROR_INVALID_WINDOW_HANDLE);
    return FALSE;
  }
  const POINT o = OriginLocked(*w);
  *rect = RECT{o.x, o.y, o.x + (w->rect.right - w->rect.left), o.y + (w->rect.bottom - w->rect.top)};
  return TRUE;
}

BOOL GetClientRect(HWND hwnd, LPRECT rect) {
  if (DesktopRect(hwnd, rect)) return TRUE;
  std::lock_guard<std::mutex> lock(GState().m);
  auto w = FindLocked(hwnd);
  if (!w || !rect) {
    SetError(ERROR_INVALID_WINDOW_HANDLE);
    return FALSE;
  }
  // Windows of this layer have no non-client frame: the client area is the whole window.
  *rect = RECT{0, 0, w->rect.right - w->rect.left, w->rect.bottom - w->rect.top};
  return TRUE;
}

BOOL ClientToScreen(HWND hwnd, LPPOINT pt) {
  std::lock_guard<std::mutex> lock(GState().m);
  auto w = FindLocked(hwnd);
  if (!w || !pt) return FALSE;
  const POINT o = OriginLocked(*w);
  pt->x += o.x;
  pt->y += o.y;
  return TRUE;
}

BOOL ScreenToClient(HWND hwnd, LPPOINT pt) {
  std::lock_guard<std::mutex> lock(GState().m);
  auto w = FindLocked(hwnd);
  if (!w || !pt) return FALSE;
  const POINT o = OriginLocked(*w);
  pt->x -= o.x;
  pt->y -= o.y;
  return TRUE;
}

HWND WindowFromPoint(POINT pt) {
  State& s = GState();
  std::lock_guard<std::mutex> lock(s.m);
  // Right and bottom edges are outside: a window from 0 to 100 contains x 99 but not 100, so
  // adjoining windows do not both claim a point.
  auto contains = [&](const Window& w) {
    const POINT o = OriginLocked(w);
    return pt.x >= o.x && pt.y >= o.y && pt.x < o.x + (w.rect.right - w.rect.left) &&
           pt.y < o.y + (w.rect.bottom - w.rect.top);
  };
  for (HWND h : s.topLevels) {
    auto w = FindLocked(h);
    if (!w || !(w->style & WS_VISIBLE) || !contains(*w)) continue;
    // Deepest visible child under the point.
    for (bool descended = true; descended;) {
      // Each round goes down one level, and the loop ends when no visible child contains the
      // point. A child is tried only after its parent contained the point, so parts sticking out
      // of the parent are not hit.
      descended = false;
      for (HWND c : w->children) {
        auto cw = FindLocked(c);
        if (cw && (cw->style & WS_VISIBLE) && contains(*cw)) {
          w = cw;
          descended = true;
          break;
        }
      }
    }
    return w->hwnd;
  }
  return nullptr;
}

BOOL BringWindowToTop(HWND hwnd) {
  if (hwnd && !IsLocalHwnd(hwnd))
    return RemoteSetWindowPos(hwnd, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE) ? TRUE : FALSE;
  auto w = Find(hwnd);
  if (!w) {
    SetError(ERROR_INVALID_WINDOW_HANDLE);
    return FALSE;
  }
  Place(hwnd, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
  if (!w->parent && !w->messageOnly) SetActive(hwnd);
  return TRUE;
}

HWND SetFocus(HWND hwnd) {
  auto q = CurrentQueue();
  std::shared_ptr<Window> w;
  if (hwnd) {
    w = Find(hwnd);
    if (!w || w->tid != q->tid) {
      SetError(ERROR_INVALID_WINDOW_HANDLE);
      return nullptr;
    }
    if (w->style & WS_DISABLED) return nullptr;
  }
  HWND old;
  {
    std::lock_guard<std::mutex> lock(GState().m);
    old = q->focus;
  }
  if (old == hwnd) return old;
  if (hwnd) {
    const HWND root = GetAncestor(hwnd, GA_ROOT);
    if (GetActiveWindow() != root) SetActive(root);
  }
  if (old && IsWindow(old)) CallProc(old, WM_KILLFOCUS, reinterpret_cast<WPARAM>(hwnd), 0);
  {
    std::lock_guard<std::mutex> lock(GState().m);
    // The WM_KILLFOCUS handler may have destroyed the new window; the focus is then left empty.
    q->focus = hwnd && FindLocked(hwnd) ? hwnd : nullptr;
  }
  if (hwnd && IsWindow(hwnd)) CallProc(hwnd, WM_SETFOCUS, reinterpret_cast<WPARAM>(old), 0);
  return old;
}

HWND GetFocus() {
  auto q = CurrentQueue();
  std::lock_guard<std::mutex> lock(GState().m);
  return q->focus;
}

BOOL SetForegroundWindow(HWND hwnd) {
  if (hwnd && !IsLocalHwnd(hwnd)) return RemoteSetForeground(hwnd) ? TRUE : FALSE;
  auto w = Find(hwnd);
  if (!w) {
    SetError(ERROR_INVALID_WINDOW_HANDLE);
    return FALSE;
  }
  const HWND root = GetAncestor(hwnd, GA_ROOT);
  RaiseAndActivate(root);
  return TRUE;
}

HWND GetForegroundWindow() {
  std::lock_guard<std::mutex> lock(GState().m);
  return GState().foreground;
}

HWND SetActiveWindow(HWND hwnd) {
  auto q = CurrentQueue();
  HWND old;
  {
    std::lock_guard<std::mutex> lock(GState().m);
    old = q->active;
  }
  if (!hwnd) {
    // Deactivate may hand activation to the owner or the next usable window, so passing null can
    // still leave the thread with an active window.
    if (old) Deactivate(old);
    return old;
  }
  auto w = Find(hwnd);
  if (!w || w->tid != q->tid) {
    SetError(ERROR_INVALID_WINDOW_HANDLE);
    return nullptr;
  }
  SetActive(GetAncestor(hwnd, GA_ROOT));
  return old;
}

HWND GetActiveWindow() {
  auto q = CurrentQueue();
  std::lock_guard<std::mutex> lock(GState().m);
  return q->active;
}

namespace {

// The presenter hears of capture on the top-level window that shows it.
void TellCapture(HWND hwnd, bool captured) {
  const HWND root = GetAncestor(hwnd, GA_ROOT);
  auto w = Find(root);
  if (!w || !IsTopLevelPresented(*w) || !w->created) return;
  if (auto* p = zu::win::GetPresenter()) p->OnCapture(root, captured);
}

}  // namespace

HWND SetCapture(HWND hwnd) {
  auto q = CurrentQueue();
  HWND old;
  {
    std::lock_guard<std::mutex> lock(GState().m);
    if (!FindLocked(hwnd)) return nullptr;
    old = q->capture;
    q->capture = hwnd;
  }
  if (old && old != hwnd && IsWindow(old)) Send(old, WM_CAPTURECHANGED, 0, reinterpret_cast<LPARAM>(hwnd));
  // Capture that passes between two children of one root sends the presenter no release, only
  // another capture call for the same root.
  if (old && GetAncestor(old, GA_ROOT) != GetAncestor(hwnd, GA_ROOT)) TellCapture(old, false);
  TellCapture(hwnd, true);
  return old;
}

BOOL ReleaseCapture() {
  auto q = CurrentQueue();
  HWND old;
  {
    std::lock_guard<std::mutex> lock(GState().m);
    old = q->capture;
    // Cleared before the message, so a handler that calls ReleaseCapture again finds nothing to
    // release.
    q->capture = nullptr;
  }
  if (old && IsWindow(old)) {
    Send(old, WM_CAPTURECHANGED, 0, 0);
    TellCapture(old, false);
  }
  return TRUE;
}

HWND GetCapture() {
  auto q = CurrentQueue();
  std::lock_guard<std::mutex> lock(GState().m);
  return q->capture;
}

BOOL GetCursorPos(LPPOINT pt) {
  if (!pt) return FALSE;
  std::lock_guard<std::mutex> lock(GState().m);
  *pt = GState().cursor;
  return TRUE;
}

BOOL SetCursorPos(int x, int y) {
  std::lock_guard<std::mutex> lock(GState().m);
  GState().cursor = POINT{x, y};
  return TRUE;
}

BOOL InvalidateRect(HWND hwnd, const RECT* rect, BOOL) {
  std::vector<std::pair<HWND, RECT>> presented;  // root window, rect in its client coordinates
  std::vector<DWORD> wake;
  {
    std::lock_guard<std::mutex> lock(GState().m);
    std::vector<std::shared_ptr<Window>> targets;
    if (!hwnd) {
      for (auto& [n, w] : GState().windows) targets.push_back(w);
    } else {
      auto w = FindLocked(hwnd);
      if (!w) {
        SetError(ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
      }
      targets.push_back(w);
    }
    for (auto& w : targets) {
      const RECT client{0, 0, w->rect.right - w->rect.left, w->rect.bottom - w->rect.top};
      RECT r = rect && hwnd ? *rect : client;
      // Clipped to the client area: {-10,20,250,80} in a 200 by 100 window becomes {0,20,200,80}.
      // A rectangle wholly outside comes out empty or inverted and is skipped.
      r = RECT{std::max<LONG>(r.left, 0), std::max<LONG>(r.top, 0), std::min(r.right, client.right),
               std::min(r.bottom, client.bottom)};
      if (IsEmpty(r)) continue;
      // The old invalidRect counts only while invalid is set, since ValidateRect and UpdateWindow
      // clear the flag and leave the rectangle in place.
      w->invalidRect = w->invalid ? Union(w->invalidRect, r) : r;
      w->invalid = true;
      wake.push_back(w->tid);
      // The presenter hears about it on the root window.
      auto root = w;
      POINT off{0, 0};
      // The loop stops at the root without adding its own position, so {0,0,5,5} in a child at
      // 10,10 becomes {10,10,15,15} for the presenter.
      while (root->parent) {
        off.x += root->rect.left;
        off.y += root->rect.top;
        root = FindLocked(root->parent);
      }
      if (IsTopLevelPresented(*root) && root->created)
        presented.push_back({root->hwnd, RECT{r.left + off.x, r.top + off.y, r.right + off.x, r.bottom + off.y}});
    }
  }
  // unique removes only neighbouring duplicates, hence the sort; a thread is then woken once,
  // however many of its windows were hit.
  std::sort(wake.begin(), wake.end());
  wake.erase(std::unique(wake.begin(), wake.end()), wake.end());
  for (DWORD tid : wake) WakeThread(tid);
  if (auto* p = zu::win::GetPresenter())
    for (auto& [h, r] : presented) p->OnInvalidate(h, r);
  return TRUE;
}

BOOL ValidateRect(HWND hwnd, const RECT*) {
  std::lock_guard<std::mutex> lock(GState().m);
  auto w = FindLocked(hwnd);
  if (!w) return FALSE;
  w->invalid = false;
  return TRUE;
}

BOOL UpdateWindow(HWND hwnd) {
  {
    std::lock_guard<std::mutex> lock(GState().m);
    auto w = FindLocked(hwnd);
    if (!w) return FALSE;
    if (!w->invalid || !VisibleLocked(*w)) return TRUE;
    // Moved to paintRect before the message, so GetUpdateRect can report it during WM_PAINT while
    // new invalidations gather in invalidRect.
    w->paintRect = w->invalidRect;
    w->invalid = false;
  }
  Send(hwnd, WM_PAINT, 0, 0);
  std::lock_guard<std::mutex> lock(GState().m);
  if (auto w = FindLocked(hwnd)) w->paintRect = RECT{};
  return TRUE;
}

BOOL GetUpdateRect(HWND hwnd, LPRECT rect, BOOL) {
  std::lock_guard<std::mutex> lock(GState().m);
  auto w = FindLocked(hwnd);
  if (!w) return FALSE;
  // While WM_PAINT is handled, the region being painted is reported.
  const RECT r = w->invalid ? w->invalidRect : w->paintRect;
  if (rect) *rect = r;
  return IsEmpty(r) ? FALSE : TRUE;
}

namespace zu::win {

// Counterpart of Deactivate for a keyboard that went to another program: no successor is
// activated, and keyboardElsewhere is set for the next SetActive. The active window and the focus
// are cleared under one lock, then the messages go out, WM_KILLFOCUS last.
void LoseForeground(HWND hwnd) {
  auto w = Find(hwnd);
  if (!w) return;
  auto q = QueueOf(w->tid);
  if (!q) return;
  HWND focus = nullptr;
  {
    std::lock_guard<std::mutex> lock(GState().m);
    if (q->active != hwnd) return;
    q->active = nullptr;
    q->keyboardElsewhere = true;
    if (GState().foreground == hwnd) GState().foreground = nullptr;
    focus = q->focus;
    q->focus = nullptr;
  }
  Send(hwnd, WM_NCACTIVATE, FALSE, 0);
  Send(hwnd, WM_ACTIVATE, WA_INACTIVE, 0);
  if (focus && IsWindow(focus)) Send(focus, WM_KILLFOCUS, 0, 0);
}

}  // namespace zu::win
