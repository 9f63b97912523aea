// Dropped files.
#include <algorithm>
#include <mutex>
#include <set>

#include "internal.h"
#include "shared.h"
#include "win/presenter.h"
#include "win/shell.h"

namespace {

// Hands dropped files to the window that accepts them. DropFiles allocates a Drop, records its
// address in the shared set and posts that address as the WM_DROPFILES handle. The receiver reads
// it with DragQueryFileW and DragQueryPoint and ends with DragFinish, which unregisters and
// deletes it. A handle is looked up in the set before it is followed, so a value not in the set
// yields zero or FALSE. The mutex guards the set, not the contents of a Drop.
struct Drop {
  std::vector<std::wstring> files;
  POINT point{};
};

struct DropState {
  std::mutex mutex;
  std::set<Drop*> drops;
};

DropState& St() {
  static DropState& s = zu::win::detail::Shared<DropState>("dragdrop");
  return s;
}

// The lock ends on return, so one thread must not finish a drop while another still reads it.
Drop* Of(HDROP h) {
  std::lock_guard<std::mutex> lock(St().mutex);
  auto* d = reinterpret_cast<Drop*>(h);
  return St().drops.count(d) ? d : nullptr;
}

bool AcceptsFiles(HWND hwnd) { return (GetWindowLongPtrW(hwnd, GWL_EXSTYLE) & WS_EX_ACCEPTFILES) != 0; }

}  // namespace

void DragAcceptFiles(HWND hwnd, BOOL accept) {
  if (!IsWindow(hwnd)) return;
  const LONG_PTR ex = GetWindowLongPtrW(hwnd, GWL_EXSTYLE);
  SetWindowLongPtrW(hwnd, GWL_EXSTYLE,
                    accept ? (ex | WS_EX_ACCEPTFILES) : (ex & ~static_cast<LONG_PTR>(WS_EX_ACCEPTFILES)));
  // A display tells drag sources which of its windows take files.
  if (auto* p = zu::win::GetPresenter()) p->OnAcceptFiles(hwnd, accept != FALSE);
}

UINT DragQueryFileW(HDROP drop, UINT index, LPWSTR buffer, UINT size) {
  Drop* d = Of(drop);
  if (!d) return 0;
  if (index == 0xFFFFFFFFu) return static_cast<UINT>(d->files.size());
  if (index >= d->files.size()) return 0;
  const std::wstring& f = d->files[index];
  if (!buffer || size == 0) return static_cast<UINT>(f.size());
  // One place is kept for the terminator: a name of 10 characters with size 8 copies 7 and returns
  // 7.
  const std::size_t n = std::min<std::size_t>(f.size(), size - 1);
  std::copy_n(f.begin(), n, buffer);
  buffer[n] = 0;
  return static_cast<UINT>(n);
}

BOOL DragQueryPoint(HDROP drop, POINT* point) {
  Drop* d = Of(drop);
  if (!d || !point) return FALSE;
  *point = d->point;
  return TRUE;
}

void DragFinish(HDROP drop) {
  Drop* d = Of(drop);
  if (!d) return;
  {
    // Of has released the mutex by now; it is not recursive, so the two locks must not nest.
    std::lock_guard<std::mutex> lock(St().mutex);
    St().drops.erase(d);
  }
  delete d;
}

namespace zu::win {

bool AcceptsFilesWithin(HWND top) {
  if (!IsWindow(top)) return false;
  if (AcceptsFiles(top)) return true;
  bool any = false;
  EnumChildWindows(
      top,
      [](HWND child, LPARAM data) -> BOOL {
        if (!AcceptsFiles(child)) return TRUE;
        *reinterpret_cast<bool*>(data) = true;
        return FALSE;
      },
      reinterpret_cast<LPARAM>(&any));
  return any;
}

HWND DropTargetAt(HWND top, POINT screenPoint) {
  HWND hwnd = WindowFromPoint(screenPoint);
  // Another window above `top` at that point: the drop was aimed at `top` itself.
  if (!hwnd || GetAncestor(hwnd, GA_ROOT) != top) hwnd = top;
  while (hwnd && !AcceptsFiles(hwnd)) {
    // The climb stops at a window that is not a child, because GetParent on a popup gives its
    // owner.
    if (!(GetWindowLongPtrW(hwnd, GWL_STYLE) & WS_CHILD)) return nullptr;
    hwnd = GetParent(hwnd);
  }
  return hwnd;
}

bool DropFiles(HWND hwnd, const std::vector<std::wstring>& files, POINT clientPoint) {
  // The drop goes to the nearest window (itself or an ancestor) that accepts files.
  HWND target = hwnd;
  while (target && !AcceptsFiles(target)) {
    if (!(GetWindowLongPtrW(target, GWL_STYLE) & WS_CHILD)) return false;
    // The point goes through screen coordinates to the parent's client area: (5, 5) in a child
    // placed at (10, 20) becomes (15, 25).
    POINT p = clientPoint;
    ClientToScreen(target, &p);
    target = GetParent(target);
    if (target) ScreenToClient(target, &p);
    clientPoint = p;
  }
  if (!target || files.empty()) return false;
  auto* d = new Drop{files, clientPoint};
  {
    std::lock_guard<std::mutex> lock(St().mutex);
    // Registered before posting, since the receiver may run on another thread and query the handle
    // at once.
    St().drops.insert(d);
  }
  if (!PostMessageW(target, WM_DROPFILES, reinterpret_cast<WPARAM>(d), 0)) {
    // No receiver will get this handle, so it is released here.
    DragFinish(reinterpret_cast<HDROP>(d));
    return false;
  }
  return true;
}

}  // namespace zu::win
