/*
 * Joins the window layer to an X display in both directions. DisplayPresenter receives the layer's
 * window changes and applies them to the backend's windows, while LayerSink turns what X reports
 * into messages and calls to the layer. Moves, state changes and activation from X go through a
 * Worker thread, and the presenter's matching callbacks return early on that thread so that a
 * change is not sent back to where it came from. StartDisplay() and StopDisplay() install and
 * remove the presenter and the desktop services; the functions after them look up the current
 * backend under gDisplayMutex.
 */
#include "x11/display.h"

#include <cairo.h>
#include <chrono>
#include <cstdlib>
#include <condition_variable>
#include <deque>
#include <map>
#include <mutex>
#include <thread>

#include "win/desktop_services.h"
#include "win/imm.h"
#include "win/input.h"
#include "win/paths.h"
#include "win/presenter.h"
#include "win/shell.h"
#include "win/surface.h"
#include "win/sync.h"
#include "win/test.h"
#include "text.h"
#include "x11/backend.h"
#include "x11/keymap.h"
#include "win/window.h"

namespace zu::x11 {
namespace {

// The key is the handle's own value, so HwndOf() gets the handle back without a table.
WindowKey KeyOf(HWND hwnd) { return static_cast<WindowKey>(reinterpret_cast<std::uintptr_t>(hwnd)); }
HWND HwndOf(WindowKey key) { return reinterpret_cast<HWND>(static_cast<std::uintptr_t>(key)); }

// Runs layer calls that X events cause (moves, state, activation) off the
// event thread: they send messages to the window's thread and may wait on it.
class Worker {
 public:
  Worker() : thread_([this] { Run(); }) {}
  // Called on a window's thread, the wait serves what the worker sends to it meanwhile.
  ~Worker() {
    std::unique_lock lock(m_);
    stop_ = true;
    cv_.notify_all();
    while (!finished_) {
      lock.unlock();
      MSG msg;
      // Peeking lets this thread handle messages sent from other threads, and PM_NOREMOVE leaves
      // posted ones in the queue. A plain join would deadlock if a running task were sending to a
      // window of this thread. The lock is released meanwhile so that handlers and the worker can
      // take it.
      PeekMessageW(&msg, nullptr, 0, 0, PM_NOREMOVE);
      lock.lock();
      cv_.wait_for(lock, std::chrono::milliseconds(5), [&] { return finished_; });
    }
    lock.unlock();
    thread_.join();
  }
  void Post(std::function<void()> fn) {
    {
      std::lock_guard lock(m_);
      tasks_.push_back(std::move(fn));
    }
    cv_.notify_all();
  }
  // Tells the presenter that a callback comes from a change the display itself reported.
  bool OnThread() const { return std::this_thread::get_id() == thread_.get_id(); }

 private:
  void Run() {
    std::unique_lock lock(m_);
    for (;;) {
      cv_.wait(lock, [&] { return stop_ || !tasks_.empty(); });
      // stop_ alone does not end the loop: with three tasks queued at the stop, all three run
      // before finished_ is set.
      if (tasks_.empty()) {
        finished_ = true;
        cv_.notify_all();
        return;
      }
      auto task = std::move(tasks_.front());
      tasks_.pop_front();
      // Released while the task runs, so Post() does not block behind a task that waits on a
      // window's thread.
      lock.unlock();
      task();
      lock.lock();
    }
  }
  std::mutex m_;
  std::condition_variable cv_;
  std::deque<std::function<void()>> tasks_;
  bool stop_ = false;
  bool finished_ = false;
  // Declared last: the thread starts during construction and uses the members above at once.
  std::thread thread_;
};

// A standard cursor by its IDC_ number; others show the arrow.
Cursor CursorOf(int idc) {
  switch (idc) {
    case 32513: return Cursor::IBeam;
    case 32514: return Cursor::Wait;
    case 32515: return Cursor::Cross;
    case 32642: return Cursor::SizeNWSE;
    case 32643: return Cursor::SizeNESW;
    case 32644: return Cursor::SizeWE;
    case 32645: return Cursor::SizeNS;
    case 32646: return Cursor::SizeAll;
    case 32648: return Cursor::No;
    case 32649: return Cursor::Hand;
    default: return Cursor::Arrow;
  }
}

bool IsInputMessage(UINT msg) {
  // The two messages compared one by one lie outside the mouse and key ranges.
  return (msg >= WM_MOUSEFIRST && msg <= WM_MOUSELAST) || (msg >= WM_KEYFIRST && msg <= WM_KEYLAST) ||
         msg == WM_NCLBUTTONDBLCLK || msg == WM_MOUSELEAVE;
}

class LayerSink : public Sink {
 public:
  explicit LayerSink(Worker& worker) : worker_(worker) {}

  void Post(WindowKey key, UINT msg, WPARAM wp, LPARAM lp) override {
    const HWND hwnd = HwndOf(key);
    // A disabled window gets no input, as on the platform.
    if (IsInputMessage(msg) && !IsWindowEnabled(hwnd)) return;
    // Posted rather than sent, so the caller does not wait for the window procedure.
    PostMessageW(hwnd, msg, wp, lp);
  }
  LRESULT HitTest(WindowKey key, int x, int y) override {
    DWORD_PTR result = HTCLIENT;
    // Bounded: a busy window thread must not stall the display.
    if (!SendMessageTimeoutW(HwndOf(key), WM_NCHITTEST, 0, MAKELPARAM(static_cast<short>(x), static_cast<short>(y)),
                             SMTO_ABORTIFHUNG, 1000, &result)) {
      return HTCLIENT;
    }
    return static_cast<LRESULT>(result);
  }
  void Moved(WindowKey key, const Rect& r) override {
    // The task runs later, so it captures the key and rectangle by value. The flags limit the call
    // to geometry, leaving stacking and activation alone.
    worker_.Post(
        [key, r] { SetWindowPos(HwndOf(key), nullptr, r.x, r.y, r.width, r.height, SWP_NOZORDER | SWP_NOACTIVATE); });
  }
  void StateChanged(WindowKey key, ShowState state) override {
    // Each branch first compares with the window's state at the time the task runs, so a repeated
    // report does nothing. A Normal report restores only a window that is minimized or maximized.
    worker_.Post([key, state] {
      const HWND hwnd = HwndOf(key);
      if (state == ShowState::Minimized) {
        if (!IsIconic(hwnd)) ShowWindow(hwnd, SW_SHOWMINNOACTIVE);
      } else if (state == ShowState::Maximized) {
        if (!IsZoomed(hwnd)) ShowWindow(hwnd, SW_MAXIMIZE);
      } else if (IsIconic(hwnd) || IsZoomed(hwnd)) {
        ShowWindow(hwnd, SW_RESTORE);
      }
    });
  }
  void PointerAt(int x, int y) override { zu::win::test::SetCursorPosition(x, y); }
  void Composing(WindowKey key, const std::u32string& text, int cursor) override {
    // Copies one code point to one wchar_t. With the 32-bit wchar_t of Linux no surrogate pairs
    // arise, so cursor still counts the same units.
    zu::win::SetCompositionText(HwndOf(key), std::wstring(text.begin(), text.end()), cursor);
  }
  void Committed(WindowKey key, const std::u32string& text) override {
    zu::win::SetCompositionResult(HwndOf(key), std::wstring(text.begin(), text.end()));
  }
  bool AcceptsDrop(WindowKey key, int x, int y) override {
    const HWND hwnd = HwndOf(key);
    // A window a modal loop disabled takes no drop, as it takes no click.
    return IsWindowEnabled(hwnd) && zu::win::DropTargetAt(hwnd, POINT{x, y}) != nullptr;
  }
  bool Dropped(WindowKey key, const std::vector<std::string>& paths, int x, int y) override {
    const HWND hwnd = HwndOf(key);
    // Looked up again at the drop, as the window may have been disabled or stopped accepting files
    // since AcceptsDrop() answered.
    const HWND target = IsWindowEnabled(hwnd) ? zu::win::DropTargetAt(hwnd, POINT{x, y}) : nullptr;
    if (target == nullptr) return false;
    std::vector<std::wstring> files;
    for (const std::string& path : paths) files.push_back(zu::win::paths::ToWindows(path));
    POINT client{x, y};
    // The drop point is converted for the target, which can be a child of hwnd. With the target's
    // client area at (100, 50), a drop at (130, 90) becomes (30, 40).
    ScreenToClient(target, &client);
    return zu::win::DropFiles(target, files, client);
  }
  void Activated(WindowKey key, bool active) override {
    if (!active) {
      // The keyboard went to another program.
      worker_.Post([key] { zu::win::LoseForeground(HwndOf(key)); });
      return;
    }
    worker_.Post([key] {
      const HWND hwnd = HwndOf(key);
      // Skips a window that is already in the foreground, as when the focus change began in the
      // layer through OnForeground(). The check is made when the task runs, not when it is posted.
      if (GetForegroundWindow() != hwnd) SetForegroundWindow(hwnd);
    });
  }

 private:
  Worker& worker_;
};

// Presents the layer's windows on the display. Each override passes the call to previous_ first,
// if there is one, so the presenter installed earlier keeps seeing everything; OnInvalidate() and
// OnEnable() do nothing more. Windows the backend does not know are skipped.
class DisplayPresenter : public zu::win::IPresenter {
 public:
  DisplayPresenter() : sink_(worker_) {}

  bool Open(const char* display) {
    backend_ = Backend::Open(sink_, display);
    if (backend_ == nullptr) return false;
    Screens& screens = backend_->screens();
    screens.SetOnChange([&screens] { PublishMonitors(screens); });
    // The layer tells its clipboard viewers off the event thread: they read the new text from it.
    backend_->clipboard().SetOnForeignOwner([this] { worker_.Post([] { zu::win::NotifyForeignClipboardChange(); }); });
    // What a key types follows the layout the server holds, read on the event thread.
    Connection& connection = backend_->connection();
    zu::win::SetKeyTextSource([&connection](UINT vk, bool shift, bool altGr) {
      std::u32string text;
      // If the call fails, text stays empty. Capturing it by reference works because Call() does
      // not run the function after returning false.
      connection.Call([&] { text = TextOfVirtualKey(connection.display(), vk, shift, altGr); });
      return text;
    });
    return true;
  }
  void Close() {
    // The source holds a reference to the backend's connection, so it is taken out before the
    // backend is destroyed.
    zu::win::SetKeyTextSource(nullptr);
    backend_.reset();
  }
  Backend* backend() { return backend_.get(); }
  void set_previous(zu::win::IPresenter* previous) { previous_ = previous; }
  zu::win::IPresenter* previous() const { return previous_; }

  void OnCreate(HWND hwnd, const RECT& r, DWORD style, DWORD exStyle) override {
    if (previous_) previous_->OnCreate(hwnd, r, style, exStyle);
    WindowSpec spec;
    spec.key = KeyOf(hwnd);
    // Edges become origin and size: (10, 20, 110, 70) gives {10, 20, 100, 50}.
    spec.rect = {r.left, r.top, r.right - r.left, r.bottom - r.top};
    spec.topmost = (exStyle & WS_EX_TOPMOST) != 0;
    spec.layered = (exStyle & WS_EX_LAYERED) != 0;
    spec.toolWindow = (exStyle & WS_EX_TOOLWINDOW) != 0;
    spec.noActivate = (exStyle & WS_EX_NOACTIVATE) != 0;
    // A caption-less pop-up that is neither listed nor activated is a tooltip: mapping it through the
    // manager would have it placed, framed and focused, and the click under it lost.
    spec.unmanaged = (style & WS_POPUP) != 0 && (style & WS_CAPTION) == 0 && spec.toolWindow && spec.noActivate;
    // Children made before the display came up may take files already.
    spec.acceptsDrops = (exStyle & WS_EX_ACCEPTFILES) != 0 || zu::win::AcceptsFilesWithin(hwnd);
    wchar_t className[256] = {};
    WNDCLASSEXW wc{};
    if (GetClassNameW(hwnd, className, 256) > 0) {
      // Tools on the display (and the user's scripts) tell the windows apart by their class.
      spec.className = ToUtf8(className);
      if (GetClassInfoExW(nullptr, className, &wc)) spec.doubleClicks = (wc.style & CS_DBLCLKS) != 0;
    }
    const int length = GetWindowTextLengthW(hwnd);
    if (length > 0) {
      std::wstring title(static_cast<std::size_t>(length) + 1, L'\0');
      // The buffer has one extra place for the terminator, and the resize cuts the string to the
      // characters copied: "Save" uses 5 places and ends with length 4.
      title.resize(static_cast<std::size_t>(GetWindowTextW(hwnd, title.data(), length + 1)));
      spec.title = title;
    }
    // A window without an owner passes key 0, the value of a null handle.
    backend_->CreateWindow(spec, KeyOf(GetWindow(hwnd, GW_OWNER)));
    std::lock_guard lock(m_);
    // The starting value OnZOrder() compares with, so the topmost state is sent again only when it
    // changes.
    windows_[hwnd] = Known{spec.topmost};
  }
  void OnDestroy(HWND hwnd) override {
    if (previous_) previous_->OnDestroy(hwnd);
    backend_->DestroyWindow(KeyOf(hwnd));
    std::lock_guard lock(m_);
    windows_.erase(hwnd);
  }
  void OnShow(HWND hwnd, bool visible, int cmd) override {
    if (previous_) previous_->OnShow(hwnd, visible, cmd);
    if (worker_.OnThread()) return;  // the display told the layer
    auto window = backend_->Find(KeyOf(hwnd));
    if (!window) return;
    if (!visible) {
      window->Hide();
      return;
    }
    // These commands show or minimize a window without giving it the keyboard, so the X window
    // must not take it either.
    const bool activate = cmd != SW_SHOWNOACTIVATE && cmd != SW_SHOWNA && cmd != SW_SHOWMINNOACTIVE &&
                          cmd != SW_MINIMIZE && cmd != SW_SHOWMINIMIZED;
    // The state is read from the layer, not derived from cmd, so a plain show of a maximized
    // window stays maximized.
    window->Show(StateOf(hwnd), activate);
  }
  void OnMoveSize(HWND hwnd, const RECT& r) override {
    if (previous_) previous_->OnMoveSize(hwnd, r);
    if (worker_.OnThread()) return;
    if (auto window = backend_->Find(KeyOf(hwnd)))
      window->SetGeometry({r.left, r.top, r.right - r.left, r.bottom - r.top});
  }
  void OnText(HWND hwnd, const std::wstring& text) override {
    if (previous_) previous_->OnText(hwnd, text);
    if (auto window = backend_->Find(KeyOf(hwnd))) window->SetTitle(text);
  }
  void OnZOrder(const std::vector<HWND>& topFirst) override {
    if (previous_) previous_->OnZOrder(topFirst);
    for (HWND hwnd : topFirst) {
      auto window = backend_->Find(KeyOf(hwnd));
      if (!window) continue;
      const bool topmost = (GetWindowLongPtrW(hwnd, GWL_EXSTYLE) & WS_EX_TOPMOST) != 0;
      bool changed = false;
      {
        std::lock_guard lock(m_);
        // A window seen for the first time gets an entry with topmost false, so it counts as
        // changed only if it is topmost now.
        auto& known = windows_[hwnd];
        changed = known.topmost != topmost;
        known.topmost = topmost;
      }
      if (changed) window->SetTopmost(topmost);
    }
    // Only the restacking is skipped on the worker; topmost changes above are still sent, as they
    // come from the layer's style bits.
    if (worker_.OnThread()) return;
    std::vector<WindowKey> keys;
    for (HWND hwnd : topFirst) keys.push_back(KeyOf(hwnd));
    backend_->Restack(keys);
  }
  void OnInvalidate(HWND hwnd, const RECT& r) override {
    if (previous_) previous_->OnInvalidate(hwnd, r);
  }
  void OnForeground(HWND hwnd) override {
    if (previous_) previous_->OnForeground(hwnd);
    if (worker_.OnThread()) return;
    if (auto window = backend_->Find(KeyOf(hwnd))) window->Focus();
  }
  void OnEnable(HWND hwnd, bool enabled) override {
    if (previous_) previous_->OnEnable(hwnd, enabled);
  }
  void OnFramePresented(HWND hwnd, const RECT& dirty) override {
    if (previous_) previous_->OnFramePresented(hwnd, dirty);
    Show(hwnd, &dirty);
  }
  // Puts the window's pixels, as the layer holds them, on its X window (`dirty` nullptr: all).
  void Show(HWND hwnd, const RECT* dirty) {
    auto window = backend_->Find(KeyOf(hwnd));
    if (!window) return;
    zu::win::ReadWindowSurface(hwnd, [&](const zu::win::WindowPixels& pixels) {
      // The image borrows the layer's pixels without copying them, so it is destroyed before the
      // callback returns. The const_cast is needed because cairo takes a mutable pointer.
      cairo_surface_t* image =
          cairo_image_surface_create_for_data(static_cast<unsigned char*>(const_cast<void*>(pixels.data)),
                                              CAIRO_FORMAT_ARGB32, pixels.width, pixels.height, pixels.stride);
      const Rect r = dirty != nullptr
                         ? Rect{dirty->left, dirty->top, dirty->right - dirty->left, dirty->bottom - dirty->top}
                         : Rect{0, 0, pixels.width, pixels.height};
      window->Present(image, &r);
      cairo_surface_destroy(image);
    });
  }
  void OnCapture(HWND hwnd, bool captured) override {
    if (previous_) previous_->OnCapture(hwnd, captured);
    if (auto window = backend_->Find(KeyOf(hwnd))) window->Capture(captured);
  }
  void OnCursor(HWND hwnd, int idc) override {
    if (previous_) previous_->OnCursor(hwnd, idc);
    if (auto window = backend_->Find(KeyOf(hwnd))) window->SetCursor(CursorOf(idc));
  }
  void OnCompositionSpot(HWND hwnd, POINT caret) override {
    if (previous_) previous_->OnCompositionSpot(hwnd, caret);
    if (auto window = backend_->Find(KeyOf(hwnd))) window->SetCompositionSpot(caret.x, caret.y);
  }
  void OnAcceptFiles(HWND hwnd, bool accept) override {
    if (previous_) previous_->OnAcceptFiles(hwnd, accept);
    // Sources see the top-level window only: it takes drops while it or a child accepts files.
    const HWND top = GetAncestor(hwnd, GA_ROOT);
    // Asks the whole window tree instead of using `accept`: when one child stops taking files,
    // another may still take them.
    if (auto window = backend_->Find(KeyOf(top))) window->SetAcceptsDrops(zu::win::AcceptsFilesWithin(top));
  }

 private:
  struct Known {
    bool topmost = false;
  };

  static RECT ToRect(const Rect& r) { return RECT{r.x, r.y, r.Right(), r.Bottom()}; }

  // The layer's monitor table follows the display's.
  static void PublishMonitors(const Screens& screens) {
    const auto monitors = screens.Monitors();
    const UINT dpi = static_cast<UINT>(screens.Dpi());
    zu::win::test::ResetMonitors();
    zu::win::test::SetPrimaryMonitor(ToRect(monitors[0].rect), ToRect(monitors[0].work), dpi);
    for (std::size_t i = 1; i < monitors.size(); ++i) {
      zu::win::test::AddMonitor(ToRect(monitors[i].rect), ToRect(monitors[i].work), dpi);
    }
  }

  static ShowState StateOf(HWND hwnd) {
    // Tested first, so a window that counts as both minimized and maximized is reported as
    // minimized.
    if (IsIconic(hwnd)) return ShowState::Minimized;
    if (IsZoomed(hwnd)) return ShowState::Maximized;
    return ShowState::Normal;
  }

  // The order matters: sink_ refers to worker_, and the backend is opened with sink_. Destruction
  // runs in reverse, so the backend goes before the sink it reports to, and the worker finishes
  // its tasks last.
  Worker worker_;
  LayerSink sink_;
  std::unique_ptr<Backend> backend_;
  std::mutex m_;
  std::map<HWND, Known> windows_;
  zu::win::IPresenter* previous_ = nullptr;
};

// Guards gPresenter. It is not recursive, so a thread that holds it cannot call DisplayBackend()
// or WindowOf(); StartDisplay() uses gPresenter directly for that reason.
std::mutex gDisplayMutex;
std::unique_ptr<DisplayPresenter> gPresenter;

// The layer's hot keys and clipboard reach the display through these.
class DisplayServices : public zu::win::IDesktopServices {
 public:
  bool GrabHotKey(HWND hwnd, int id, UINT modifiers, UINT vk, DWORD* error) override {
    return zu::x11::GrabHotKey(hwnd, id, modifiers, vk, error);
  }
  void ReleaseHotKey(HWND hwnd, int id) override { zu::x11::ReleaseHotKey(hwnd, id); }
  void PublishClipboardText(const std::wstring& text) override { zu::x11::PublishClipboardText(text); }
  std::optional<std::wstring> ForeignClipboardText() override {
    Backend* backend = DisplayBackend();
    // While this display owns the clipboard the text is the layer's own, so there is nothing
    // foreign to return.
    if (backend == nullptr || backend->clipboard().Owned()) return std::nullopt;
    return ReadClipboardText();
  }
};

DisplayServices gServices;
zu::win::IDesktopServices* gPreviousServices = nullptr;

}  // namespace

// Opens the connection before installing anything, so a failure leaves the layer's presenter and
// services as they were. When a display is already running it returns true and ignores the name.
bool StartDisplay(const char* display) {
  std::lock_guard lock(gDisplayMutex);
  if (gPresenter != nullptr) return true;
  auto presenter = std::make_unique<DisplayPresenter>();
  if (!presenter->Open(display)) return false;
  // A program that ends without StopDisplay still closes the display before the
  // layer and the server it talks to go away.
  static const bool stopAtExit = [] { return std::atexit(StopDisplay) == 0; }();
  (void)stopAtExit;
  presenter->set_previous(zu::win::SetPresenter(presenter.get()));
  gPresenter = std::move(presenter);
  gPreviousServices = zu::win::SetDesktopServices(&gServices);
  // Windows made before the display came up are shown too.
  EnumWindows(
      [](HWND hwnd, LPARAM) -> BOOL {
        DWORD pid = 0;
        GetWindowThreadProcessId(hwnd, &pid);
        // Skips other processes' windows and those with a parent; TRUE continues the enumeration.
        if (pid != GetCurrentProcessId() || GetParent(hwnd) != nullptr) return TRUE;
        RECT r{};
        GetWindowRect(hwnd, &r);
        // A lambda without captures can serve as the callback, so it reaches the presenter through
        // gPresenter, which has to be set before the enumeration.
        gPresenter->OnCreate(hwnd, r, static_cast<DWORD>(GetWindowLongW(hwnd, GWL_STYLE)),
                             static_cast<DWORD>(GetWindowLongW(hwnd, GWL_EXSTYLE)));
        if (IsWindowVisible(hwnd)) {
          gPresenter->OnShow(hwnd, true,
                             IsIconic(hwnd)   ? SW_SHOWMINNOACTIVE
                             : IsZoomed(hwnd) ? SW_MAXIMIZE
                                              : SW_SHOWNA);
          // What it last painted shows at once; the repaint brings it up to date.
          gPresenter->Show(hwnd, nullptr);
          InvalidateRect(hwnd, nullptr, FALSE);
        }
        return TRUE;
      },
      0);
  return true;
}

// Detaches the services and the presenter from the layer first, so it starts no new calls into
// them, then closes the backend and destroys the presenter. Without a running display it does
// nothing, so the exit handler can follow an explicit stop.
void StopDisplay() {
  std::lock_guard lock(gDisplayMutex);
  if (gPresenter == nullptr) return;
  zu::win::SetDesktopServices(gPreviousServices);
  gPreviousServices = nullptr;
  zu::win::SetPresenter(gPresenter->previous());
  gPresenter->Close();
  gPresenter.reset();
}

namespace {

// The shared pointer keeps the window object alive after the lock is released. Null means there is
// no display or no such window.
std::shared_ptr<TopWindow> WindowOf(HWND hwnd) {
  std::lock_guard lock(gDisplayMutex);
  if (gPresenter == nullptr || gPresenter->backend() == nullptr) return nullptr;
  return gPresenter->backend()->Find(KeyOf(hwnd));
}

}  // namespace

void SetCursorShape(HWND hwnd, int idc) {
  if (auto window = WindowOf(hwnd)) window->SetCursor(CursorOf(idc));
}

void SetCompositionSpot(HWND hwnd, POINT caret) {
  if (auto window = WindowOf(hwnd)) window->SetCompositionSpot(caret.x, caret.y);
}

// Empty both when nothing is being composed and when the window is not on the display.
std::wstring CompositionText(HWND hwnd) {
  auto window = WindowOf(hwnd);
  if (!window) return {};
  const std::u32string text = window->Composition();
  return std::wstring(text.begin(), text.end());
}

bool GrabHotKey(HWND hwnd, int id, UINT modifiers, UINT vk, DWORD* error) {
  Backend* backend = DisplayBackend();
  if (backend == nullptr) {
    // Without a display the failure still carries an error code; callers that do not want it may
    // pass null.
    if (error != nullptr) *error = ERROR_INVALID_PARAMETER;
    return false;
  }
  return backend->hotKeys().Register(KeyOf(hwnd), id, modifiers, vk, error);
}

bool ReleaseHotKey(HWND hwnd, int id) {
  Backend* backend = DisplayBackend();
  return backend != nullptr && backend->hotKeys().Unregister(KeyOf(hwnd), id);
}

bool PublishClipboardText(const std::wstring& text) {
  Backend* backend = DisplayBackend();
  return backend != nullptr && backend->clipboard().SetText(ToUtf8(text));
}

std::optional<std::wstring> ReadClipboardText(int timeoutMs) {
  Backend* backend = DisplayBackend();
  if (backend == nullptr) return std::nullopt;
  auto text = backend->clipboard().GetText(timeoutMs);
  // No result is kept apart from empty text: nullopt means there was no display or no text was
  // obtained, while an empty string is a valid answer.
  if (!text) return std::nullopt;
  return FromUtf8(*text);
}

// The lock covers only the lookup. The returned pointer is not owned by the caller and ends with
// StopDisplay().
Backend* DisplayBackend() {
  std::lock_guard lock(gDisplayMutex);
  return gPresenter != nullptr ? gPresenter->backend() : nullptr;
}

}  // namespace zu::x11
