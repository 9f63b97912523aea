// A top-level X window that shows one window of the layer. Calls come from any
// thread and are carried out on the connection's event thread; Present copies
// the caller's pixels at once into the window's own back buffer, so the caller
// may go on drawing while the copy reaches the server.
#pragma once

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <cairo.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "win/api.h"
#include "x11/connection.h"
#include "x11/drop_target.h"
#include "x11/input.h"
#include "x11/types.h"

ZU_WIN_API_BEGIN

namespace zu::x11 {

struct WindowSpec {
  WindowKey key = 0;
  Rect rect{0, 0, 1, 1};  // screen coordinates
  std::wstring title;
  bool topmost = false;
  bool layered = false;     // per-pixel alpha: the ARGB visual when there is one
  bool toolWindow = false;  // kept off the taskbar
  bool noActivate = false;  // never takes the keyboard focus
  // Override-redirect, as tooltips are: the window manager neither places, frames nor focuses it.
  bool unmanaged = false;
  bool doubleClicks = true;
  bool decorated = false;               // skins draw their own caption
  bool acceptsDrops = false;            // takes files dragged from other programs
  std::string className = "ZuCorvane";  // WM_CLASS, instance and class
};

enum class Cursor { Arrow, IBeam, Hand, Wait, SizeAll, SizeWE, SizeNS, SizeNWSE, SizeNESW, Cross, No };

class TopWindow : public EventTarget, public std::enable_shared_from_this<TopWindow> {
 public:
  static std::shared_ptr<TopWindow> Create(Connection& connection, Sink& sink, const WindowSpec& spec);
  ~TopWindow() override;

  void Show(ShowState state, bool activate);
  void Hide();
  void SetGeometry(const Rect& screenRect);
  void Raise();
  void Lower();
  void SetTopmost(bool topmost);
  void SetTitle(const std::wstring& title);
  // Non-premultiplied 0xAARRGGBB pixels, row by row.
  void SetIcon(std::vector<std::uint32_t> argb, int width, int height);
  void SetOwner(const std::shared_ptr<TopWindow>& owner);
  // An owner shown by another process, found by its key on the server.
  void SetForeignOwner(WindowKey ownerKey);
  // The X window showing `key` in any process of this display (0: none). Event thread.
  static ::Window FindByKey(Connection& connection, WindowKey key);
  // Whole-window opacity for a compositing manager (255: opaque).
  void SetOpacity(std::uint8_t alpha);
  void SetCursor(Cursor cursor);
  // Where the input method shows its candidates (client coordinates of the caret).
  void SetCompositionSpot(int x, int y);
  // Whether drag sources may drop files on the window.
  void SetAcceptsDrops(bool accept);
  void Focus();
  // Pointer capture: every pointer event comes here until released.
  void Capture(bool on);
  // Copies `dirty` (the whole surface when nullptr) of an image surface and
  // draws it soon. A surface of a new size replaces the back buffer.
  void Present(cairo_surface_t* image, const Rect* dirty);
  void Destroy();

  WindowKey key() const { return spec_.key; }
  ::Window xid() const { return xid_; }
  bool argb() const { return argb_; }
  // Composition text of the input method (empty when none).
  std::u32string Composition() const;

  void OnEvent(XEvent& event) override;

 private:
  TopWindow(Connection& connection, Sink& sink, const WindowSpec& spec);
  void CreateOnServer();
  void CreateInputContext();
  void Flush();
  void ScheduleFlush();
  void ApplyNetState(const char* state, bool on);
  void SendRootMessage(Atom type, long a0, long a1, long a2, long a3, long a4);
  void ReadState();
  void HandleConfigure(const XConfigureEvent& e);
  // Tells the layer where the window is once no asked-for move is still on its way.
  void ReportGeometry(const Rect& r);
  void SettlePendingMove();
  void HandleButton(XButtonEvent& e);
  void HandleKey(XKeyEvent& e);
  // Hands a pending press to the manager once the pointer has moved far enough; true when it did.
  bool StartPendingMove(const XMotionEvent& m);
  void BeginMoveResize(LRESULT hit, const XButtonEvent& e);
  void DragTo(int rootX, int rootY);
  void TakeFocus();
  void HandleDropEvent(XEvent& event);
  // The keyboard focus is on one of this connection's windows. Event thread.
  bool FocusStaysWithUs();

  // XIM preedit callbacks.
  static int PreeditStart(XIC, XPointer client, XPointer);
  static void PreeditDone(XIC, XPointer client, XPointer);
  static void PreeditDraw(XIC, XPointer client, XPointer data);
  static void PreeditCaret(XIC, XPointer client, XPointer data);

  Connection& connection_;
  Sink& sink_;
  WindowSpec spec_;
  InputTranslator input_;
  DropTarget drops_;
  std::atomic<::Window> xid_{0};
  bool argb_ = false;
  Visual* visual_ = nullptr;
  int depth_ = 0;
  Colormap colormap_ = 0;
  XIC ic_ = nullptr;
  XIMCallback callbacks_[4]{};
  ::Cursor cursor_ = 0;
  Cursor cursorShape_ = Cursor::Arrow;
  bool mapped_ = false;
  bool framed_ = false;  // reparented into a window manager's frame
  bool wantMapped_ = false;
  bool pendingFocus_ = false;
  bool iconicWithoutWm_ = false;
  bool destroyed_ = false;
  bool captured_ = false;
  Time lastCaptionClick_ = 0;
  int lastCaptionX_ = 0, lastCaptionY_ = 0;
  ShowState state_ = ShowState::Normal;
  Rect geometry_;   // last known on the server
  Rect requested_;  // last asked for
  // A move asked of the server (and a window manager) until an event shows that place or the
  // wait ends: events meanwhile describe older places (the manager's answer to the map, an
  // earlier move) and telling them to the layer would move its window back for a moment.
  struct PendingMove {
    bool active = false;
    Rect rect;
    std::chrono::steady_clock::time_point until;
  } pendingMove_;
  std::weak_ptr<TopWindow> owner_;

  // A press on the caption or a size box under a window manager, handed to it as a move once the
  // pointer moves with the button down: a click read after its release would start a move the manager
  // ends only on the next click, which it takes (the second click of a double click).
  struct PendingPress {
    bool active = false;
    LRESULT hit = HTNOWHERE;
    XButtonEvent press{};
  } pendingPress_;

  // Caption and size-box dragging when no window manager does it.
  struct Drag {
    bool active = false;
    LRESULT hit = HTNOWHERE;
    int startRootX = 0, startRootY = 0;
    Rect start;
  } drag_;

  // Back buffer, shared with the presenting thread.
  mutable std::mutex bufferMutex_;
  cairo_surface_t* back_ = nullptr;
  Rect dirty_;
  bool flushScheduled_ = false;
  cairo_surface_t* target_ = nullptr;  // event thread only
  // Transparent pixels cut from each row's ends near the corners (round corners without a
  // compositor): rows of the top zone, then of the bottom zone; empty when nothing is cut.
  std::vector<std::pair<int, int>> cuts_;
  bool shapeChanged_ = false;
  void MeasureCorners();
  void ApplyShape();

  mutable std::mutex compositionMutex_;
  std::u32string composition_;
};

}  // namespace zu::x11

ZU_WIN_API_END
