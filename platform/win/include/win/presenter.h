// Presentation seam: a display backend (or the UI kit's test driver) learns what
// happens to top-level windows. With no presenter registered, windows exist
// only off-screen. Callbacks run on the thread that made the change, with no
// layer lock held; a presenter must not block on that window's thread.
#pragma once

#include <string>
#include <vector>

#include "win/api.h"
#include "win/types.h"

ZU_WIN_API_BEGIN

namespace zu::win {

class IPresenter {
 public:
  virtual ~IPresenter();
  virtual void OnCreate(HWND /*hwnd*/, const RECT& /*screenRect*/, DWORD /*style*/, DWORD /*exStyle*/) {}
  virtual void OnDestroy(HWND /*hwnd*/) {}
  // visible after the change; showCmd is the SW_ value (SW_HIDE, SW_MINIMIZE, SW_MAXIMIZE...).
  virtual void OnShow(HWND /*hwnd*/, bool /*visible*/, int /*showCmd*/) {}
  virtual void OnMoveSize(HWND /*hwnd*/, const RECT& /*screenRect*/) {}
  virtual void OnText(HWND /*hwnd*/, const std::wstring& /*text*/) {}
  // Top-level windows of this process, top first (topmost ones lead).
  virtual void OnZOrder(const std::vector<HWND>& /*topFirst*/) {}
  virtual void OnInvalidate(HWND /*hwnd*/, const RECT& /*clientRect*/) {}
  virtual void OnForeground(HWND /*hwnd*/) {}
  virtual void OnEnable(HWND /*hwnd*/, bool /*enabled*/) {}
  // The window's pixels changed (SetWindowSurface); `dirty` is what changed, in client coordinates.
  virtual void OnFramePresented(HWND /*hwnd*/, const RECT& /*dirty*/) {}
  // The window (or one of its children) took the pointer capture, or lost it.
  virtual void OnCapture(HWND /*hwnd*/, bool /*captured*/) {}
  // Cursor shape over the window, as the IDC_ number of a standard cursor (0: none).
  virtual void OnCursor(HWND /*hwnd*/, int /*idc*/) {}
  // Where the input method shows its candidates: the caret, in the window's client coordinates.
  virtual void OnCompositionSpot(HWND /*hwnd*/, POINT /*caret*/) {}
  // DragAcceptFiles changed whether `hwnd` (a top-level window or a child) takes dropped files.
  virtual void OnAcceptFiles(HWND /*hwnd*/, bool /*accept*/) {}
};

// Registers the process's presenter (nullptr removes it). Returns the previous one.
IPresenter* SetPresenter(IPresenter* presenter);
IPresenter* GetPresenter();

// For display backends: another program took the keyboard. The top-level window, when it is
// its thread's active window, gets WM_NCACTIVATE(FALSE) and WM_ACTIVATE(WA_INACTIVE), and the
// thread's focus window WM_KILLFOCUS; no other window of the process is activated.
void LoseForeground(HWND hwnd);

}  // namespace zu::win

ZU_WIN_API_END
