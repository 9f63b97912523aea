// Window classes, creation, destruction, relations, long values and text.
#include <algorithm>
#include "win/utf.h"
#include <cwctype>
#include <utility>

#include "internal.h"
#include "remote.h"
#include "win/presenter.h"

using namespace zu::win::detail;

namespace {

// Class names and atoms share one parameter; a pointer value below 0x10000 is an atom. Null also
// passes this test, so callers must deal with null first where it matters.
bool IsAtomName(LPCWSTR name) { return reinterpret_cast<std::uintptr_t>(name) < 0x10000; }

// The caller holds the state mutex. Names are looked up by folded key, while atoms need a scan
// because the table is keyed by name.
std::shared_ptr<WindowClass> FindClassLocked(LPCWSTR name) {
  State& s = GState();
  if (!name) return nullptr;
  if (IsAtomName(name)) {
    const ATOM atom = static_cast<ATOM>(reinterpret_cast<std::uintptr_t>(name));
    for (auto& [k, c] : s.classes)
      if (c->atom == atom) return c;
    return nullptr;
  }
  auto it = s.classes.find(zu::win::utf::FoldCase(name));
  return it == s.classes.end() ? nullptr : it->second;
}

// Truncates to fit and terminates: "Hello" into a buffer of 4 becomes "Hel" plus the null. A null
// buffer or a size of 0 or less is left alone.
void CopyText(const std::wstring& text, LPWSTR buffer, int size) {
  if (!buffer || size <= 0) return;
  const std::size_t n = std::min<std::size_t>(text.size(), static_cast<std::size_t>(size - 1));
  std::copy_n(text.data(), n, buffer);
  buffer[n] = L'\0';
}

// Declared early because CreateWindowExW needs it when WM_NCCREATE refuses the window.
void DestroyTree(HWND hwnd);

}  // namespace

ATOM RegisterClassExW(const WNDCLASSEXW* wc) {
  // An atom cannot serve as the name of a new class, since the name is read as a string below.
  if (!wc || !wc->lpszClassName || IsAtomName(wc->lpszClassName) || !wc->lpfnWndProc) {
    SetError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  State& s = GState();
  std::lock_guard<std::mutex> lock(s.m);
  // The folded name is the key, so "Button" and "BUTTON" are the same class; c->name keeps the
  // caller's spelling for GetClassNameW.
  const std::wstring key = zu::win::utf::FoldCase(wc->lpszClassName);
  if (s.classes.count(key)) {
    SetError(ERROR_CLASS_ALREADY_EXISTS);
    return 0;
  }
  auto c = std::make_shared<WindowClass>();
  c->name = wc->lpszClassName;
  c->wc = *wc;
  c->wc.lpszClassName = nullptr;  // the caller's string need not outlive the call
  c->wc.lpszMenuName = nullptr;
  c->atom = s.nextAtom++;
  s.classes[key] = c;
  return c->atom;
}

// Accepts a name or an atom and refuses while any window in the table still uses the class.
BOOL UnregisterClassW(LPCWSTR className, HINSTANCE) {
  State& s = GState();
  std::lock_guard<std::mutex> lock(s.m);
  auto c = FindClassLocked(className);
  if (!c) {
    SetError(ERROR_CLASS_DOES_NOT_EXIST);
    return FALSE;
  }
  for (auto& [n, w] : s.windows)
    if (w->cls == c) {
      SetError(ERROR_ACCESS_DENIED);  // windows of the class still exist
      return FALSE;
    }
  // Uses the class's own name, because className may have been an atom.
  s.classes.erase(zu::win::utf::FoldCase(c->name));
  return TRUE;
}

BOOL GetClassInfoExW(HINSTANCE, LPCWSTR className, WNDCLASSEXW* out) {
  State& s = GState();
  std::lock_guard<std::mutex> lock(s.m);
  auto c = FindClassLocked(className);
  if (!c) {
    SetError(ERROR_CLASS_DOES_NOT_EXIST);
    return FALSE;
  }
  // A null out is allowed and turns the call into a mere existence test.
  if (out) {
    *out = c->wc;
    // Points into the registered class, so the pointer must not be used after the class object is
    // gone.
    out->lpszClassName = c->name.c_str();
  }
  return TRUE;
}

int GetClassNameW(HWND hwnd, LPWSTR buffer, int size) {
  auto w = Find(hwnd);
  if (!w) {
    SetError(ERROR_INVALID_WINDOW_HANDLE);
    return 0;
  }
  CopyText(w->cls->name, buffer, size);
  // Counts the characters copied without the terminator, and is 0 when size is 0 or less.
  return static_cast<int>(std::min<std::size_t>(w->cls->name.size(), size > 0 ? size - 1 : 0));
}

ULONG_PTR GetClassLongPtrW(HWND hwnd, int index) {
  std::lock_guard<std::mutex> lock(GState().m);
  auto w = FindLocked(hwnd);
  if (!w) {
    SetError(ERROR_INVALID_WINDOW_HANDLE);
    return 0;
  }
  // These values belong to the class, so all its windows give the same answer.
  const WNDCLASSEXW& wc = w->cls->wc;
  switch (index) {
    case GCLP_HCURSOR: return reinterpret_cast<ULONG_PTR>(wc.hCursor);
    case GCLP_HICON: return reinterpret_cast<ULONG_PTR>(wc.hIcon);
    case GCLP_HICONSM: return reinterpret_cast<ULONG_PTR>(wc.hIconSm);
    case GCLP_HBRBACKGROUND: return reinterpret_cast<ULONG_PTR>(wc.hbrBackground);
    case GCL_STYLE: return wc.style;
    default: SetError(ERROR_INVALID_PARAMETER); return 0;
  }
}

ULONG_PTR SetClassLongPtrW(HWND hwnd, int index, LONG_PTR value) {
  std::lock_guard<std::mutex> lock(GState().m);
  auto w = FindLocked(hwnd);
  if (!w) {
    SetError(ERROR_INVALID_WINDOW_HANDLE);
    return 0;
  }
  // A reference to the shared class record: a change made through one window applies to every
  // window of that class.
  WNDCLASSEXW& wc = w->cls->wc;
  ULONG_PTR old = 0;
  switch (index) {
    case GCLP_HCURSOR:
      old = reinterpret_cast<ULONG_PTR>(std::exchange(wc.hCursor, reinterpret_cast<HCURSOR>(value)));
      break;
    case GCLP_HICON: old = reinterpret_cast<ULONG_PTR>(std::exchange(wc.hIcon, reinterpret_cast<HICON>(value))); break;
    case GCLP_HICONSM:
      old = reinterpret_cast<ULONG_PTR>(std::exchange(wc.hIconSm, reinterpret_cast<HICON>(value)));
      break;
    case GCLP_HBRBACKGROUND:
      old = reinterpret_cast<ULONG_PTR>(std::exchange(wc.hbrBackground, reinterpret_cast<HBRUSH>(value)));
      break;
    case GCL_STYLE: old = std::exchange(wc.style, static_cast<UINT>(value)); break;
    default: SetError(ERROR_INVALID_PARAMETER); return 0;
  }
  return old;
}

HWND CreateWindowExW(DWORD exStyle, LPCWSTR className, LPCWSTR windowName, DWORD style, int x, int y, int width,
                     int height, HWND parent, HMENU menu, HINSTANCE instance, LPVOID param) {
  State& s = GState();
  CurrentQueue();
  // Both calls come before the state lock is taken below.
  EnsureWindowServer();
  if (parent == GetDesktopWindow()) parent = nullptr;  // a top-level window
  auto w = std::make_shared<Window>();
  {
    // Class lookup, parent checks and insertion share one lock, so neither class nor parent can
    // vanish in between. An early return leaves the tables untouched, as w is not inserted yet.
    std::lock_guard<std::mutex> lock(s.m);
    w->cls = FindClassLocked(className);
    if (!w->cls) {
      SetError(ERROR_CLASS_DOES_NOT_EXIST);
      return nullptr;
    }
    if (parent == HWND_MESSAGE) {
      w->messageOnly = true;
      // A message-only window is neither a child nor visible, so a later ShowWindow is not
      // triggered either.
      style &= ~static_cast<DWORD>(WS_CHILD | WS_VISIBLE);
    } else if (parent) {
      auto p = FindLocked(parent);
      if (!p) {
        SetError(ERROR_INVALID_WINDOW_HANDLE);
        return nullptr;
      }
      if (style & WS_CHILD) {
        w->parent = parent;
      } else {
        // A non-child's "parent" is its owner, always a top-level window.
        auto root = p;
        while (root->parent) root = FindLocked(root->parent);
        w->owner = root->hwnd;
      }
    } else if (style & WS_CHILD) {
      // A child window without a parent is refused.
      SetError(ERROR_INVALID_PARAMETER);
      return nullptr;
    }
    // The default position replaces both coordinates, so y is ignored when x is CW_USEDEFAULT.
    // Width and height work the same way below.
    if (x == CW_USEDEFAULT) x = y = 100;
    if (width == CW_USEDEFAULT) {
      width = 800;
      height = 600;
    }
    w->number = s.nextNumber++;
    // The handle combines process id and window number, which lets other calls tell local windows
    // from remote ones.
    w->hwnd = MakeHwnd(CurrentPid(), w->number);
    w->proc = w->cls->wc.lpfnWndProc;
    w->tid = CurrentTid();
    // The window starts hidden even if WS_VISIBLE was asked for. The ShowWindow call at the end
    // makes it visible, after the creation messages have been handled.
    w->style = style & ~static_cast<DWORD>(WS_VISIBLE);
    w->exStyle = exStyle;
    // Negative sizes are clamped to 0, so right and bottom never lie before left and top.
    w->rect = RECT{x, y, x + std::max(width, 0), y + std::max(height, 0)};
    w->restoreRect = w->rect;
    w->instance = instance;
    // For a child the menu argument carries its numeric id.
    if (style & WS_CHILD) w->id = static_cast<LONG_PTR>(reinterpret_cast<std::uintptr_t>(menu));
    s.windows[w->number] = w;
    if (w->parent) {
      auto p = FindLocked(w->parent);
      // The front of the list is the top of the stacking order, so a new child lies above its
      // siblings.
      p->children.insert(p->children.begin(), w->hwnd);
    } else if (!w->messageOnly) {
      auto pos = s.topLevels.begin();
      // Topmost windows stay ahead of the others. With T1, T2, A, B in the list, a normal window
      // goes in before A, and a topmost one before T1. If all are topmost, a normal window goes
      // last.
      if (!(exStyle & WS_EX_TOPMOST)) {
        pos = std::find_if(s.topLevels.begin(), s.topLevels.end(), [&](HWND h) {
          auto o = FindLocked(h);
          return o && !(o->exStyle & WS_EX_TOPMOST);
        });
      }
      s.topLevels.insert(pos, w->hwnd);
    }
  }
  // The lock is released from here on, because the window procedure is called and may use any of
  // these functions itself.
  const HWND hwnd = w->hwnd;
  CREATESTRUCTW cs;
  cs.lpCreateParams = param;
  cs.hInstance = instance;
  cs.hMenu = menu;
  cs.hwndParent = parent;
  cs.cx = width;
  cs.cy = height;
  cs.x = x;
  cs.y = y;
  cs.style = static_cast<LONG>(style);
  cs.lpszName = windowName;
  cs.lpszClass = className;
  cs.dwExStyle = exStyle;
  if (!CallProc(hwnd, WM_NCCREATE, 0, reinterpret_cast<LPARAM>(&cs))) {
    {
      std::lock_guard<std::mutex> lock(s.m);
      // Marks the window first, so a DestroyWindow call from the WM_NCDESTROY handler returns at
      // once instead of starting a second teardown.
      w->destroying = true;
    }
    CallProc(hwnd, WM_NCDESTROY, 0, 0);
    DestroyTree(hwnd);
    SetError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  if (CallProc(hwnd, WM_CREATE, 0, reinterpret_cast<LPARAM>(&cs)) == -1) {
    // After a successful WM_NCCREATE the window may already have children or owned windows, so a
    // refusal in WM_CREATE takes the full destruction path.
    DestroyWindow(hwnd);
    SetError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  if (!IsWindow(hwnd)) return nullptr;  // destroyed by its own WM_CREATE
  {
    std::lock_guard<std::mutex> lock(s.m);
    // Until this is set DefSetText and DestroyTree do not call the presenter, which therefore
    // hears of no window before its OnCreate.
    w->created = true;
  }
  if (IsTopLevelPresented(*w)) {
    if (auto* p = zu::win::GetPresenter()) {
      RECT r;
      GetWindowRect(hwnd, &r);
      p->OnCreate(hwnd, r, w->style, w->exStyle);
    }
  }
  CallProc(hwnd, WM_SIZE, SIZE_RESTORED, MAKELPARAM(width, height));
  CallProc(hwnd, WM_MOVE, 0, MAKELPARAM(x, y));
  if (style & WS_VISIBLE) {
    int cmd = SW_SHOW;
    // If both styles are given, minimised wins because it is tested last.
    if (style & WS_MAXIMIZE) cmd = SW_SHOWMAXIMIZED;
    if (style & WS_MINIMIZE) cmd = SW_SHOWMINIMIZED;
    ShowWindow(hwnd, cmd);
  }
  return hwnd;
}

namespace {

// Final step: the window leaves the table after WM_NCDESTROY.
void DestroyTree(HWND hwnd) {
  // Must be called without the state lock. A handle no longer in the table is ignored.
  State& s = GState();
  std::shared_ptr<Window> w;
  bool presented = false;
  {
    std::lock_guard<std::mutex> lock(s.m);
    auto it = s.windows.find(HwndNumber(hwnd));
    if (it == s.windows.end()) return;
    w = it->second;
    // Decided before the window is taken out of the tables, but used only after the lock is
    // released, so the presenter is not called under it.
    presented = IsTopLevelPresented(*w) && w->created;
    // Code that still holds the shared pointer can see from this that the window is gone.
    w->alive = false;
    s.windows.erase(it);
    std::erase(s.topLevels, hwnd);
    if (w->parent) {
      if (auto p = FindLocked(w->parent)) std::erase(p->children, hwnd);
    }
    if (s.foreground == hwnd) s.foreground = nullptr;
    // Any thread's queue may still refer to the window, so all are cleared, not only the owner's.
    for (auto& [tid, q] : s.queues) {
      if (q->focus == hwnd) q->focus = nullptr;
      if (q->active == hwnd) q->active = nullptr;
      if (q->capture == hwnd) q->capture = nullptr;
    }
  }
  ForgetWindowMessages(hwnd, w->tid);
  if (presented) {
    if (auto* p = zu::win::GetPresenter()) p->OnDestroy(hwnd);
  }
}

}  // namespace

namespace {
// A window is destroyed on the thread that owns it.
void DestroyEach(const std::vector<HWND>& windows) {
  for (HWND h : windows) {
    // Handlers run by earlier destructions may already have removed this window, so each handle is
    // looked up again.
    auto w = Find(h);
    if (!w) continue;
    if (w->tid == CurrentTid()) {
      DestroyWindow(h);
    } else {
      bool ok = false;
      // DestroyWindow refuses calls from a foreign thread, so the owner is asked by message. The
      // outcome in ok is not examined, and the loop goes on to the next window either way.
      SendInternal(h, kDestroyOnOwnerThread, 0, 0, 5000, &ok);
    }
  }
}
}  // namespace

// Works only on the owning thread. The lock is held just for short reads and updates, since every
// message sent here can run code that calls back into this file.
BOOL DestroyWindow(HWND hwnd) {
  State& s = GState();
  std::shared_ptr<Window> w;
  std::vector<HWND> owned;
  std::vector<HWND> children;
  {
    std::lock_guard<std::mutex> lock(s.m);
    w = FindLocked(hwnd);
    if (!w) {
      SetError(ERROR_INVALID_WINDOW_HANDLE);
      return FALSE;
    }
    if (w->tid != CurrentTid()) {
      SetError(ERROR_ACCESS_DENIED);
      return FALSE;
    }
    // A nested call, for instance from a WM_DESTROY handler, counts as success and leaves the work
    // to the outer call.
    if (w->destroying) return TRUE;
    w->destroying = true;
    // Collected into a list first, because destroying them changes s.windows.
    for (auto& [n, o] : s.windows)
      if (o->owner == hwnd && !o->destroying) owned.push_back(o->hwnd);
  }
  // Owned windows go first, then WM_DESTROY here, then the children, then the final message.
  DestroyEach(owned);
  // Hiding comes before WM_DESTROY, while the window is still fully usable.
  if (IsWindowVisible(hwnd) && !w->parent) ShowWindow(hwnd, SW_HIDE);
  CallProc(hwnd, WM_DESTROY, 0, 0);
  {
    std::lock_guard<std::mutex> lock(s.m);
    // Read only after WM_DESTROY, so children added or removed by its handler are taken into
    // account.
    children = w->children;
  }
  DestroyEach(children);
  CallProc(hwnd, WM_NCDESTROY, 0, 0);
  bool wasActive = false;
  if (auto q = QueueOf(w->tid)) {
    std::lock_guard<std::mutex> lock(s.m);
    wasActive = q->active == hwnd;
    if (wasActive) q->active = nullptr;
  }
  // Runs while the window is still in the table and its place in the stacking order can still be
  // found.
  if (wasActive) ActivateSuccessor(hwnd);
  DestroyTree(hwnd);
  return TRUE;
}

BOOL IsChild(HWND parent, HWND hwnd) {
  std::lock_guard<std::mutex> lock(GState().m);
  return IsDescendantLocked(parent, hwnd) ? TRUE : FALSE;
}

// Moves a window between the child lists, the top-level list and message-only state under one
// lock. The WS_CHILD style is not touched; changing it is up to the caller.
HWND SetParent(HWND hwnd, HWND parent) {
  if (parent == GetDesktopWindow()) parent = nullptr;
  State& s = GState();
  std::lock_guard<std::mutex> lock(s.m);
  auto w = FindLocked(hwnd);
  // Refuses an unknown window or parent, the window itself and any of its own descendants, since
  // such a link would make the loops that climb parents endless.
  if (!w || (parent && parent != HWND_MESSAGE && !FindLocked(parent)) || parent == hwnd ||
      (parent && IsDescendantLocked(hwnd, parent))) {
    SetError(w ? ERROR_INVALID_PARAMETER : ERROR_INVALID_WINDOW_HANDLE);
    return nullptr;
  }
  // A window without a parent reports the desktop, so null is left to mean failure.
  HWND old = w->parent ? w->parent : GetDesktopWindow();
  if (w->parent) {
    if (auto p = FindLocked(w->parent)) std::erase(p->children, hwnd);
  } else {
    // Does nothing for a message-only window, which is not in this list.
    std::erase(s.topLevels, hwnd);
  }
  w->messageOnly = parent == HWND_MESSAGE;
  if (parent && parent != HWND_MESSAGE) {
    w->parent = parent;
    auto p = FindLocked(parent);
    // A moved window goes to the top of its new siblings.
    p->children.insert(p->children.begin(), hwnd);
  } else {
    w->parent = nullptr;
    if (!w->messageOnly) s.topLevels.insert(s.topLevels.begin(), hwnd);
  }
  return old;
}

HWND GetParent(HWND hwnd) {
  std::lock_guard<std::mutex> lock(GState().m);
  auto w = FindLocked(hwnd);
  if (!w) {
    SetError(ERROR_INVALID_WINDOW_HANDLE);
    return nullptr;
  }
  // The style decides which link is reported, not whether a parent is set.
  if (w->style & WS_CHILD) return w->parent;
  return w->owner;  // Windows reports the owner of a popup here
}

HWND GetWindow(HWND hwnd, UINT cmd) {
  State& s = GState();
  std::lock_guard<std::mutex> lock(s.m);
  auto w = FindLocked(hwnd);
  if (!w) {
    SetError(ERROR_INVALID_WINDOW_HANDLE);
    return nullptr;
  }
  if (cmd == GW_OWNER) return w->owner;
  if (cmd == GW_CHILD) return w->children.empty() ? nullptr : w->children.front();
  // Children are searched among their parent's children, all others among the top-level windows.
  // The pointer leads into shared state and is valid only under the lock.
  std::vector<HWND>* siblings = &s.topLevels;
  if (w->parent) siblings = &FindLocked(w->parent)->children;
  if (siblings->empty()) return nullptr;
  // A message-only window is in neither list, so next and previous give null for it.
  auto it = std::find(siblings->begin(), siblings->end(), hwnd);
  switch (cmd) {
    case GW_HWNDFIRST: return siblings->front();
    case GW_HWNDLAST: return siblings->back();
    case GW_HWNDNEXT: return (it == siblings->end() || it + 1 == siblings->end()) ? nullptr : *(it + 1);
    case GW_HWNDPREV: return (it == siblings->end() || it == siblings->begin()) ? nullptr : *(it - 1);
    default: SetError(ERROR_INVALID_PARAMETER); return nullptr;
  }
}

HWND GetAncestor(HWND hwnd, UINT flags) {
  std::lock_guard<std::mutex> lock(GState().m);
  auto w = FindLocked(hwnd);
  if (!w) return nullptr;
  // Only the direct parent is wanted; a window without one answers with the desktop.
  if (flags == GA_PARENT) return w->parent ? w->parent : GetDesktopWindow();
  while (w->parent) w = FindLocked(w->parent);
  // Parents have been climbed already, so this follows owners from the root: a dialog owned by a
  // main window yields the main window. An owner that no longer exists ends the walk at the last
  // window found.
  if (flags == GA_ROOTOWNER) {
    while (w->owner) {
      auto o = FindLocked(w->owner);
      if (!o) break;
      w = o;
    }
  }
  return w->hwnd;
}

// A fixed handle under process id 0, so comparisons with it give the same result on every call.
HWND GetDesktopWindow() { return zu::win::detail::MakeHwnd(0, 0x10010); }

HWND FindWindowW(LPCWSTR className, LPCWSTR windowName) {
  State& s = GState();
  std::lock_guard<std::mutex> lock(s.m);
  // Folded once, so the class comparison ignores case; the title below must match exactly.
  const std::wstring cls = className && !IsAtomName(className) ? zu::win::utf::FoldCase(className) : std::wstring();
  // The list runs from top to bottom, so the uppermost match is returned.
  for (HWND h : s.topLevels) {
    auto w = FindLocked(h);
    if (!w) continue;
    if (!cls.empty() && zu::win::utf::FoldCase(w->cls->name) != cls) continue;
    if (windowName && w->text != windowName) continue;
    return h;
  }
  return nullptr;
}

BOOL EnumWindows(WNDENUMPROC proc, LPARAM lParam) {
  std::vector<HWND> list;
  {
    std::lock_guard<std::mutex> lock(GState().m);
    // Works on a copy, because the callback runs without the lock and may create or destroy
    // windows. Each handle is checked again just before its call.
    list = GState().topLevels;
  }
  for (HWND h : list)
    if (IsWindow(h) && !proc(h, lParam)) break;
  return TRUE;
}

BOOL EnumChildWindows(HWND parent, WNDENUMPROC proc, LPARAM lParam) {
  std::vector<HWND> list;
  {
    std::lock_guard<std::mutex> lock(GState().m);
    auto p = FindLocked(parent);
    if (!p) return FALSE;
    // Depth first, every descendant.
    std::vector<HWND> stack(p->children.rbegin(), p->children.rend());
    // Children are pushed in reverse so that the first is popped first. If the parent has A and B,
    // and A has C, the order is A, C, B.
    while (!stack.empty()) {
      HWND h = stack.back();
      stack.pop_back();
      list.push_back(h);
      if (auto c = FindLocked(h)) stack.insert(stack.end(), c->children.rbegin(), c->children.rend());
    }
  }
  for (HWND h : list)
    if (IsWindow(h) && !proc(h, lParam)) break;
  return TRUE;
}

DWORD GetWindowThreadProcessId(HWND hwnd, DWORD* processId) {
  // A handle of another process is not in the local table, so its thread is asked for remotely and
  // the process id is read from the handle itself.
  if (hwnd && !IsLocalHwnd(hwnd)) {
    const DWORD tid = RemoteThreadId(hwnd);
    if (processId) *processId = tid ? HwndPid(hwnd) : 0;
    if (!tid) SetError(ERROR_INVALID_WINDOW_HANDLE);
    return tid;
  }
  auto w = Find(hwnd);
  if (!w) {
    if (processId) *processId = 0;
    SetError(ERROR_INVALID_WINDOW_HANDLE);
    return 0;
  }
  if (processId) *processId = CurrentPid();
  return w->tid;
}

LONG_PTR GetWindowLongPtrW(HWND hwnd, int index) {
  // The lock is held for the read, as another thread may be changing the same window.
  std::lock_guard<std::mutex> lock(GState().m);
  auto w = FindLocked(hwnd);
  if (!w) {
    SetError(ERROR_INVALID_WINDOW_HANDLE);
    return 0;
  }
  switch (index) {
    case GWLP_WNDPROC: return reinterpret_cast<LONG_PTR>(w->proc);
    case GWLP_HINSTANCE: return reinterpret_cast<LONG_PTR>(w->instance);
    case GWLP_HWNDPARENT: return reinterpret_cast<LONG_PTR>(w->owner);
    case GWL_STYLE: return static_cast<LONG_PTR>(w->style);
    case GWL_EXSTYLE: return static_cast<LONG_PTR>(w->exStyle);
    case GWLP_USERDATA: return w->userData;
    case GWLP_ID: return w->id;
    default: SetError(ERROR_INVALID_PARAMETER); return 0;
  }
}

LONG_PTR SetWindowLongPtrW(HWND hwnd, int index, LONG_PTR value) {
  State& s = GState();
  std::lock_guard<std::mutex> lock(s.m);
  auto w = FindLocked(hwnd);
  if (!w) {
    SetError(ERROR_INVALID_WINDOW_HANDLE);
    return 0;
  }
  LONG_PTR old = 0;
  // The previous value may rightly be 0, so the error is cleared first and the caller can tell
  // that case from a failure.
  SetError(ERROR_SUCCESS);
  switch (index) {
    case GWLP_WNDPROC:
      old = reinterpret_cast<LONG_PTR>(w->proc);
      // Takes effect with the next message. The old procedure is returned so that a subclass can
      // pass messages on to it.
      w->proc = reinterpret_cast<WNDPROC>(value);
      break;
    case GWLP_HINSTANCE:
      old = reinterpret_cast<LONG_PTR>(w->instance);
      w->instance = reinterpret_cast<HINSTANCE>(value);
      break;
    case GWLP_HWNDPARENT:
      old = reinterpret_cast<LONG_PTR>(w->owner);
      w->owner = reinterpret_cast<HWND>(value);
      break;
    case GWL_STYLE:
      old = static_cast<LONG_PTR>(w->style);
      // Visibility changes only through ShowWindow/SetWindowPos.
      w->style = (static_cast<DWORD>(value) & ~static_cast<DWORD>(WS_VISIBLE)) | (w->style & WS_VISIBLE);
      break;
    case GWL_EXSTYLE:
      old = static_cast<LONG_PTR>(w->exStyle);
      // The topmost bit is kept as it was, since it must agree with the window's place in
      // topLevels, which is not changed here.
      w->exStyle = (static_cast<DWORD>(value) & ~static_cast<DWORD>(WS_EX_TOPMOST)) | (w->exStyle & WS_EX_TOPMOST);
      break;
    case GWLP_USERDATA:
      old = w->userData;
      w->userData = value;
      break;
    case GWLP_ID:
      old = w->id;
      w->id = value;
      break;
    default: SetError(ERROR_INVALID_PARAMETER); return 0;
  }
  return old;
}

LONG GetWindowLongW(HWND hwnd, int index) { return static_cast<LONG>(GetWindowLongPtrW(hwnd, index)); }

// Style bits are widened without sign: 0x80000000 stays that value in a 64-bit LONG_PTR instead of
// filling the upper half with ones. Other values keep their sign.
LONG SetWindowLongW(HWND hwnd, int index, LONG value) {
  if (index == GWL_STYLE || index == GWL_EXSTYLE)
    return static_cast<LONG>(SetWindowLongPtrW(hwnd, index, static_cast<LONG_PTR>(static_cast<DWORD>(value))));
  return static_cast<LONG>(SetWindowLongPtrW(hwnd, index, value));
}

BOOL SetWindowTextW(HWND hwnd, LPCWSTR text) {
  bool ok = false;
  // Sent as a message, so the window's own procedure can react to or refuse the new text. Null is
  // replaced by an empty string.
  LRESULT r = SendInternal(hwnd, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text ? text : L""), INFINITE, &ok);
  return ok && r ? TRUE : FALSE;
}

int GetWindowTextW(HWND hwnd, LPWSTR buffer, int size) {
  auto w = Find(hwnd);
  if (!w) {
    SetError(ERROR_INVALID_WINDOW_HANDLE);
    // Leaves the caller with an empty string even on failure, if there is room for the terminator.
    if (buffer && size > 0) buffer[0] = L'\0';
    return 0;
  }
  std::wstring text;
  {
    std::lock_guard<std::mutex> lock(GState().m);
    // Copied under the lock, because another thread may replace the text while it is being written
    // to the buffer.
    text = w->text;
  }
  CopyText(text, buffer, size);
  // Returns the characters copied without the terminator: 3 for "Hello" and a size of 4.
  return size > 0 ? static_cast<int>(std::min<std::size_t>(text.size(), size - 1)) : 0;
}

int GetWindowTextLengthW(HWND hwnd) {
  auto w = Find(hwnd);
  if (!w) return 0;
  std::lock_guard<std::mutex> lock(GState().m);
  // Full length without the terminator, so a buffer for GetWindowTextW needs one more.
  return static_cast<int>(w->text.size());
}

namespace zu::win::detail {

// WM_SETTEXT's default: store and tell the presenter.
LRESULT DefSetText(HWND hwnd, LPCWSTR text) {
  std::shared_ptr<Window> w;
  // Copied before locking, and the copy also serves the presenter call made after the lock is
  // released.
  std::wstring copy = text ? text : L"";
  {
    std::lock_guard<std::mutex> lock(GState().m);
    w = FindLocked(hwnd);
    if (!w) return FALSE;
    w->text = copy;
  }
  // Before creation has finished the text is only stored.
  if (IsTopLevelPresented(*w) && w->created) {
    if (auto* p = zu::win::GetPresenter()) p->OnText(hwnd, copy);
  }
  return TRUE;
}

LRESULT DefGetText(HWND hwnd, WPARAM size, LPWSTR buffer) {
  return GetWindowTextW(hwnd, buffer, static_cast<int>(size));
}

}  // namespace zu::win::detail
