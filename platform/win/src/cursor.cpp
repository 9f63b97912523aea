// Standard cursor shapes, shown through the presenter.
#include "internal.h"
#include "win/presenter.h"

using namespace zu::win::detail;

namespace {

bool IsStandardCursor(ULONG_PTR id) {
  switch (id) {
    case 32512:
    case 32513:
    case 32514:
    case 32515:
    case 32642:
    case 32643:
    case 32644:
    case 32645:
    case 32646:
    case 32648:
    case 32649: return true;
    default: return false;
  }
}

// The calling thread's top-level window the cursor is for: the capture's, else the one under the pointer.
HWND CursorWindow(const ThreadQueue& q) {
  if (q.capture) return GetAncestor(q.capture, GA_ROOT);
  POINT pt{};
  GetCursorPos(&pt);
  const HWND under = WindowFromPoint(pt);
  if (!under) return nullptr;
  const HWND root = GetAncestor(under, GA_ROOT);
  auto w = Find(root);
  return w && w->tid == q.tid ? root : nullptr;
}

}  // namespace

HCURSOR LoadCursorW(HINSTANCE instance, LPCWSTR name) {
  const auto id = reinterpret_cast<ULONG_PTR>(name);
  // Only the system's shapes exist: a handle is the shape's number.
  if (instance != nullptr || !IsStandardCursor(id)) {
    SetError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  return reinterpret_cast<HCURSOR>(id);
}

HCURSOR SetCursor(HCURSOR cursor) {
  auto q = CurrentQueue();
  HCURSOR old;
  {
    std::lock_guard<std::mutex> lock(GState().m);
    old = q->cursor;
    q->cursor = cursor;
  }
  const HWND root = CursorWindow(*q);
  auto w = root ? Find(root) : nullptr;
  if (w && IsTopLevelPresented(*w) && w->created) {
    if (auto* p = zu::win::GetPresenter()) p->OnCursor(root, static_cast<int>(reinterpret_cast<ULONG_PTR>(cursor)));
  }
  return old;
}

HCURSOR GetCursor() {
  auto q = CurrentQueue();
  std::lock_guard<std::mutex> lock(GState().m);
  return q->cursor;
}
