/*
 * Plays a user for tests: it posts mouse and keyboard messages to a kit window and runs the
 * message queue until it is idle. Controls are found by name through the paint manager, laid out
 * first, and hit in the middle of their visible part. Modal boxes block the call that opened them,
 * so their answers are queued beforehand. A hook that ShowModal calls takes the next answer and
 * posts it to the new box, or notes an error and closes the box. The queue, the error list and the
 * settings are shared by all drivers under one mutex.
 */
#include "duilib/testing/Driver.h"

#include <deque>
#include <functional>
#include <mutex>

#include "win/input.h"
#include "win/test.h"

namespace DuiLib::testing {

namespace {

// One queued reply, read in this order: a close code if byCode is set, then a function to run, and
// otherwise the name of a button to click.
struct ModalAnswer {
  bool byCode;
  std::wstring button;
  UINT code;
  std::function<void(HWND)> drive;
};

std::mutex g_mutex;
std::deque<ModalAnswer> g_answers;
std::vector<std::wstring> g_errors;
bool g_hookInstalled = false;
bool g_allowUnanswered = false;
std::function<void(CWindowWnd*)> g_modalWatcher;

void PostMouse(HWND hwnd, UINT msg, WPARAM keys, POINT pt) { PostMessageW(hwnd, msg, keys, MAKELPARAM(pt.x, pt.y)); }

// The part of a control not clipped away by its parents (client coordinates).
RECT VisibleRect(const CControlUI* c) {
  // Cut down parent by parent: a control from 0 to 100 in a parent that ends at 60 leaves 0 to 60,
  // so a click goes to 30 and not to 50. If nothing is left, the result is an empty rectangle.
  RECT r = c->GetPos();
  for (const CControlUI* p = c->GetParent(); p; p = p->GetParent())
    if (!IntersectRectUI(&r, r, p->GetPos())) return RECT{};
  return r;
}

// The move goes first, so the control knows the pointer is over it before the button goes down, as
// with real input.
void PostClick(HWND hwnd, POINT pt) {
  PostMouse(hwnd, WM_MOUSEMOVE, 0, pt);
  PostMouse(hwnd, WM_LBUTTONDOWN, MK_LBUTTON, pt);
  PostMouse(hwnd, WM_LBUTTONUP, 0, pt);
}

// Called from ShowModal before its loop starts. Whatever is posted here waits in the queue until
// that loop runs, which is why input is posted and not sent.
void OnModalStart(CWindowWnd* window) {
  ModalAnswer answer;
  HWND hwnd = window->GetHWND();
  std::function<void(CWindowWnd*)> watcher;
  {
    std::lock_guard<std::mutex> l(g_mutex);
    // Copied and then called without the lock, since a watcher may well queue an answer, and that
    // takes the same mutex.
    watcher = g_modalWatcher;
  }
  if (watcher) watcher(window);
  {
    std::lock_guard<std::mutex> l(g_mutex);
    if (g_answers.empty()) {
      // The box stays open, so the test has to close it in some other way.
      if (g_allowUnanswered) return;
      g_errors.push_back(L"a modal box opened with no answer queued");
      PostMessageW(hwnd, WM_CLOSE, 0, 0);
      return;
    }
    answer = g_answers.front();
    // Removed before it is carried out, so a box opened by this answer gets the next one in the
    // queue.
    g_answers.pop_front();
  }
  if (answer.byCode) {
    PostMessageW(hwnd, WM_CLOSE, answer.code, 0);
    return;
  }
  if (answer.drive) {
    answer.drive(hwnd);
    if (::IsWindow(hwnd)) PostMessageW(hwnd, WM_CLOSE, 0, 0);  // never leave a test hanging in the loop
    return;
  }
  CPaintManagerUI* pm = CPaintManagerUI::FromWindow(hwnd);
  CControlUI* c = nullptr;
  if (pm) {
    // The box has only just been shown; without a layout its controls may have no position to
    // click at.
    pm->UpdateLayout();
    c = pm->FindControl(answer.button.c_str());
  }
  if (!c || !c->IsVisible()) {
    {
      std::lock_guard<std::mutex> l(g_mutex);
      g_errors.push_back(L"modal box has no visible control \"" + answer.button + L"\"");
    }
    PostMessageW(hwnd, WM_CLOSE, 0, 0);  // never leave a test hanging in the loop
    return;
  }
  PostClick(hwnd, Driver::CenterOf(c));
}

// Installs the hook once and leaves it in place; further calls do nothing.
void EnsureHook() {
  std::lock_guard<std::mutex> l(g_mutex);
  if (g_hookInstalled) return;
  g_hookInstalled = true;
  CWindowWnd::SetModalHook(OnModalStart);
}

}  // namespace

void RunUntilIdle() { zu::win::test::RunUntilIdle(); }

void WatchModals(std::function<void(CWindowWnd* window)> watcher) {
  EnsureHook();
  std::lock_guard<std::mutex> l(g_mutex);
  g_modalWatcher = std::move(watcher);
}

void AllowUnansweredModals(bool allow) {
  std::lock_guard<std::mutex> l(g_mutex);
  g_allowUnanswered = allow;
}

void AdvanceClock(std::uint64_t ms, std::uint64_t stepMs) { zu::win::test::RunFor(ms, stepMs); }

void AnswerNextModal(LPCTSTR buttonName) {
  EnsureHook();
  std::lock_guard<std::mutex> l(g_mutex);
  g_answers.push_back(ModalAnswer{false, buttonName ? buttonName : L"", 0, nullptr});
}

void AnswerNextModalWithCode(UINT code) {
  EnsureHook();
  std::lock_guard<std::mutex> l(g_mutex);
  g_answers.push_back(ModalAnswer{true, L"", code, nullptr});
}

void DriveNextModal(std::function<void(HWND)> drive) {
  EnsureHook();
  std::lock_guard<std::mutex> l(g_mutex);
  g_answers.push_back(ModalAnswer{false, L"", 0, std::move(drive)});
}

int PendingModalAnswers() {
  std::lock_guard<std::mutex> l(g_mutex);
  return static_cast<int>(g_answers.size());
}

void ClearModalAnswers() {
  std::lock_guard<std::mutex> l(g_mutex);
  g_answers.clear();
}

std::vector<std::wstring> TakeModalErrors() {
  std::lock_guard<std::mutex> l(g_mutex);
  auto e = std::move(g_errors);
  // A vector that was moved from may hold anything, so it is emptied explicitly.
  g_errors.clear();
  return e;
}

// Creating a driver is enough to install the hook, so an unexpected modal box is reported and
// closed and does not block the test.
Driver::Driver(CPaintManagerUI& manager) : m_pm(&manager) { EnsureHook(); }
Driver::Driver(HWND hwnd) : m_pm(CPaintManagerUI::FromWindow(hwnd)) { EnsureHook(); }

CControlUI* Driver::Find(LPCTSTR name) const {
  if (!m_pm) return nullptr;
  m_pm->UpdateLayout();
  return m_pm->FindControl(name);
}

// Works on the visible part, so the point can differ from the middle of the whole control.
POINT Driver::CenterOf(const CControlUI* c) {
  RECT r = VisibleRect(c);
  return POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
}

void Driver::Post(UINT msg, WPARAM wParam, LPARAM lParam) const {
  if (Window()) PostMessageW(Window(), msg, wParam, lParam);
}

// The point is in client coordinates. The cursor is moved as well, because a handler may ask for
// it with GetCursorPos.
bool Driver::ClickAt(POINT pt) {
  HWND hwnd = Window();
  if (!hwnd) return false;
  POINT screen = pt;
  ClientToScreen(hwnd, &screen);
  zu::win::test::SetCursorPosition(screen.x, screen.y);
  PostClick(hwnd, pt);
  RunUntilIdle();
  return true;
}

bool Driver::Click(CControlUI* c) {
  if (!c || !c->IsVisible() || !Window()) return false;
  // Earlier messages may still move or hide things, so they are worked off before the position is
  // taken.
  RunUntilIdle();
  if (c->GetManager()) c->GetManager()->UpdateLayout();
  // The control may live in another window of the kit (a drop-down).
  CPaintManagerUI* pm = c->GetManager() ? c->GetManager() : m_pm;
  // Taken from the control's own manager, so an item in a drop-down gets the click in its own
  // window.
  HWND hwnd = pm->GetPaintWindow();
  // Real input cannot reach a disabled window or a control scrolled out of view.
  if (!hwnd || !IsWindowEnabled(hwnd) || IsRectEmptyUI(VisibleRect(c))) return false;
  POINT pt = CenterOf(c);
  POINT screen = pt;
  ClientToScreen(hwnd, &screen);
  zu::win::test::SetCursorPosition(screen.x, screen.y);
  PostClick(hwnd, pt);
  RunUntilIdle();
  return true;
}

bool Driver::Click(LPCTSTR name) { return Click(Find(name)); }

bool Driver::DoubleClick(LPCTSTR name) {
  CControlUI* c = Find(name);
  if (!c || !c->IsVisible() || !Window()) return false;
  POINT pt = CenterOf(c);
  HWND hwnd = Window();
  PostClick(hwnd, pt);
  // Windows replaces the second press of a double click with WM_LBUTTONDBLCLK, so the sequence is
  // down, up, double click, up.
  PostMouse(hwnd, WM_LBUTTONDBLCLK, MK_LBUTTON, pt);
  PostMouse(hwnd, WM_LBUTTONUP, 0, pt);
  RunUntilIdle();
  return true;
}

bool Driver::RightClick(LPCTSTR name) {
  CControlUI* c = Find(name);
  if (!c || !c->IsVisible() || !Window()) return false;
  POINT pt = CenterOf(c);
  HWND hwnd = Window();
  POINT screen = pt;
  ClientToScreen(hwnd, &screen);
  zu::win::test::SetCursorPosition(screen.x, screen.y);
  PostMouse(hwnd, WM_MOUSEMOVE, 0, pt);
  PostMouse(hwnd, WM_RBUTTONDOWN, MK_RBUTTON, pt);
  PostMouse(hwnd, WM_RBUTTONUP, 0, pt);
  RunUntilIdle();
  return true;
}

bool Driver::MoveTo(POINT pt) {
  if (!Window()) return false;
  POINT screen = pt;
  ClientToScreen(Window(), &screen);
  zu::win::test::SetCursorPosition(screen.x, screen.y);
  Post(WM_MOUSEMOVE, 0, MAKELPARAM(pt.x, pt.y));
  RunUntilIdle();
  return true;
}

bool Driver::Hover(LPCTSTR name) {
  CControlUI* c = Find(name);
  if (!c || !c->IsVisible()) return false;
  return MoveTo(CenterOf(c));
}

// Clicks the control for focus first, which also moves the caret and drops a selection. Type sends
// the characters without that click.
bool Driver::TypeText(LPCTSTR name, const std::wstring& text) {
  if (!Click(name)) return false;
  for (wchar_t ch : text) Post(WM_CHAR, static_cast<WPARAM>(ch), 1);
  RunUntilIdle();
  return true;
}

bool Driver::Type(const std::wstring& text) {
  if (!Window()) return false;
  for (wchar_t ch : text) Post(WM_CHAR, static_cast<WPARAM>(ch), 1);
  RunUntilIdle();
  return true;
}

// Holds the modifiers down around the key and releases them in reverse order. With alt the key
// goes out as WM_SYSKEYDOWN and WM_SYSKEYUP, as Windows does it.
bool Driver::PressKey(UINT vk, bool ctrl, bool shift, bool alt) {
  if (!Window()) return false;
  auto hold = [&](int key, bool down) {
    zu::win::test::SetKeyDown(key, down);
    // In lParam 1 is the repeat count; 0xC0000001 adds the two top bits that mark a key being
    // released.
    Post(down ? WM_KEYDOWN : WM_KEYUP, static_cast<WPARAM>(key), down ? 1 : static_cast<LPARAM>(0xC0000001u));
  };
  if (ctrl) hold(VK_CONTROL, true);
  if (shift) hold(VK_SHIFT, true);
  if (alt) zu::win::test::SetKeyDown(VK_MENU, true);
  RunUntilIdle();
  // Bit 29 tells the receiver that Alt was down during the key press.
  const LPARAM altBit = 1 << 29;
  if (alt) {
    Post(WM_SYSKEYDOWN, vk, 1 | altBit);
    Post(WM_SYSKEYUP, vk, static_cast<LPARAM>(0xC0000001u) | altBit);
  } else {
    Post(WM_KEYDOWN, vk, 1);
    Post(WM_KEYUP, vk, static_cast<LPARAM>(0xC0000001u));
  }
  // The key is worked off while the modifiers still count as held; released sooner, Ctrl+A would
  // arrive as a plain A.
  RunUntilIdle();
  if (alt) zu::win::test::SetKeyDown(VK_MENU, false);
  if (shift) hold(VK_SHIFT, false);
  if (ctrl) hold(VK_CONTROL, false);
  RunUntilIdle();
  return true;
}

bool Driver::Scroll(LPCTSTR name, int notches) {
  CControlUI* c = Find(name);
  if (!c || !c->IsVisible() || !Window()) return false;
  POINT pt = CenterOf(c);
  // WM_MOUSEWHEEL carries screen coordinates, unlike the other mouse messages here.
  ClientToScreen(Window(), &pt);
  // Positive notches scroll down, which is a negative wheel delta: 2 notches give -240.
  Post(WM_MOUSEWHEEL, MAKEWPARAM(0, static_cast<WORD>(static_cast<short>(-WHEEL_DELTA * notches))),
       MAKELPARAM(pt.x, pt.y));
  RunUntilIdle();
  return true;
}

// The index picks an item in a combo or a list. For an option, 0 means off and any other value
// means on.
bool Driver::Select(LPCTSTR name, int index) {
  CControlUI* c = Find(name);
  if (!c || !c->IsVisible()) return false;
  if (auto* combo = static_cast<CComboUI*>(c->GetInterface(_T("Combo")))) {
    if (index < 0 || index >= combo->GetCount()) return false;
    if (!combo->IsDropped() && !Click(combo)) return false;
    // The click may not have opened the drop-down, and then its items cannot be clicked.
    if (!combo->IsDropped()) return false;
    CControlUI* item = combo->GetItemAt(index);
    return Click(item);
  }
  if (auto* list = static_cast<CListUI*>(c->GetInterface(_T("List")))) {
    CControlUI* item = list->GetItemAt(index);
    if (!item) return false;
    // Click refuses an item that is scrolled out of view, so it is brought into view first.
    list->EnsureVisible(index);
    return Click(item);
  }
  if (auto* option = static_cast<COptionUI*>(c->GetInterface(_T("Option")))) {
    // A click would flip an option that is already as wanted, so none is sent.
    if (option->IsSelected() == (index != 0)) return true;
    return Click(option);
  }
  return false;
}

bool Driver::SavePng(const std::string& path) const { return m_pm && m_pm->SaveToPng(path); }

}  // namespace DuiLib::testing
