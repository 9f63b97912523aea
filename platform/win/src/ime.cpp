// The caret and the input method context: the candidates' spot goes to the
// presenter; the composition text comes from the display backend.
#include <algorithm>
#include <cstring>
#include <map>
#include <set>

#include "internal.h"
#include "shared.h"
#include "win/imm.h"
#include "win/presenter.h"

using namespace zu::win::detail;

namespace {

struct Composition {
  std::wstring composing;
  int cursor = 0;
  std::wstring result;
};

struct ImeState {
  std::mutex m;
  std::map<HWND, Composition> windows;  // by top-level window
  std::set<HWND> detached;              // windows whose context was taken away
};

ImeState& Ime() {
  static ImeState& s = Shared<ImeState>("ime");
  return s;
}

// Tells the presenter where the caret is, in its top-level window's client coordinates.
void TellSpot(HWND hwnd, POINT pt) {
  const HWND root = GetAncestor(hwnd, GA_ROOT);
  auto w = Find(root);
  if (!w || !IsTopLevelPresented(*w) || !w->created) return;
  if (!ClientToScreen(hwnd, &pt) || !ScreenToClient(root, &pt)) return;
  if (auto* p = zu::win::GetPresenter()) p->OnCompositionSpot(root, pt);
}

HWND WindowOf(HIMC context) { return reinterpret_cast<HWND>(context); }

LONG CopyText(const std::wstring& text, LPVOID buffer, DWORD bufferBytes) {
  const auto bytes = static_cast<DWORD>(text.size() * sizeof(wchar_t));
  if (bufferBytes == 0) return static_cast<LONG>(bytes);
  if (!buffer) return IMM_ERROR_GENERAL;
  const DWORD n = std::min(bytes, bufferBytes - bufferBytes % static_cast<DWORD>(sizeof(wchar_t)));
  std::memcpy(buffer, text.data(), n);
  return static_cast<LONG>(n);
}

}  // namespace

BOOL CreateCaret(HWND hwnd, HANDLE, int, int) {
  auto q = CurrentQueue();
  std::lock_guard<std::mutex> lock(GState().m);
  auto w = FindLocked(hwnd);
  if (!w || w->tid != q->tid) {
    SetError(ERROR_INVALID_WINDOW_HANDLE);
    return FALSE;
  }
  q->caret = hwnd;
  q->caretPos = POINT{};
  return TRUE;
}

BOOL DestroyCaret() {
  auto q = CurrentQueue();
  std::lock_guard<std::mutex> lock(GState().m);
  if (!q->caret) return FALSE;
  q->caret = nullptr;
  return TRUE;
}

BOOL SetCaretPos(int x, int y) {
  auto q = CurrentQueue();
  HWND owner;
  {
    std::lock_guard<std::mutex> lock(GState().m);
    owner = q->caret;
    if (!owner) return FALSE;
    q->caretPos = POINT{x, y};
  }
  TellSpot(owner, POINT{x, y});
  return TRUE;
}

BOOL GetCaretPos(LPPOINT pt) {
  auto q = CurrentQueue();
  std::lock_guard<std::mutex> lock(GState().m);
  if (!pt || !q->caret) return FALSE;
  *pt = q->caretPos;
  return TRUE;
}

HIMC ImmGetContext(HWND hwnd) {
  if (!IsWindow(hwnd)) return nullptr;
  ImeState& s = Ime();
  std::lock_guard<std::mutex> lock(s.m);
  return s.detached.count(hwnd) ? nullptr : reinterpret_cast<HIMC>(hwnd);
}

HIMC ImmAssociateContext(HWND hwnd, HIMC context) {
  if (!IsWindow(hwnd)) return nullptr;
  ImeState& s = Ime();
  std::lock_guard<std::mutex> lock(s.m);
  const HIMC previous = s.detached.count(hwnd) ? nullptr : reinterpret_cast<HIMC>(hwnd);
  // A window has only its own context here: any other one is taken as its own.
  if (context) {
    s.detached.erase(hwnd);
  } else {
    s.detached.insert(hwnd);
  }
  return previous;
}

BOOL ImmReleaseContext(HWND, HIMC) { return TRUE; }

BOOL ImmSetCompositionWindow(HIMC context, const COMPOSITIONFORM* form) {
  if (!form || !IsWindow(WindowOf(context))) return FALSE;
  if (form->dwStyle & (CFS_POINT | CFS_FORCE_POSITION | CFS_RECT)) TellSpot(WindowOf(context), form->ptCurrentPos);
  return TRUE;
}

LONG ImmGetCompositionStringW(HIMC context, DWORD index, LPVOID buffer, DWORD bufferBytes) {
  const HWND hwnd = WindowOf(context);
  if (!IsWindow(hwnd)) return IMM_ERROR_GENERAL;
  const HWND root = GetAncestor(hwnd, GA_ROOT);
  ImeState& s = Ime();
  std::lock_guard<std::mutex> lock(s.m);
  auto it = s.windows.find(root);
  const Composition none;
  const Composition& c = it == s.windows.end() ? none : it->second;
  switch (index) {
    case GCS_COMPSTR: return CopyText(c.composing, buffer, bufferBytes);
    case GCS_RESULTSTR: return CopyText(c.result, buffer, bufferBytes);
    case GCS_CURSORPOS: return c.cursor;
    default: return IMM_ERROR_NODATA;
  }
}

namespace zu::win {

void SetCompositionText(HWND hwnd, const std::wstring& composing, int cursor) {
  ImeState& s = Ime();
  std::lock_guard<std::mutex> lock(s.m);
  auto& c = s.windows[hwnd];
  c.composing = composing;
  c.cursor = cursor;
}

void SetCompositionResult(HWND hwnd, const std::wstring& result) {
  ImeState& s = Ime();
  std::lock_guard<std::mutex> lock(s.m);
  auto& c = s.windows[hwnd];
  c.composing.clear();
  c.cursor = 0;
  c.result = result;
}

}  // namespace zu::win
