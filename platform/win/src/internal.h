// Shared state of the window and message layer. Lock order: gState.m before any
// queue's mutex or window surface's; no window procedure is ever called with a lock held.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "win/window.h"

namespace zu::win::detail {

struct ThreadQueue;
struct WindowSurface;

struct WindowClass {
  std::wstring name;
  WNDCLASSEXW wc{};
  ATOM atom = 0;
};

struct Timer {
  HWND hwnd = nullptr;
  UINT_PTR id = 0;
  UINT interval = 0;
  std::uint64_t due = 0;
  TIMERPROC proc = nullptr;
};

struct SentMessage {
  HWND hwnd = nullptr;
  UINT msg = 0;
  WPARAM wParam = 0;
  LPARAM lParam = 0;
  LRESULT result = 0;
  bool done = false;                   // guarded by sender->m
  std::atomic<bool> cancelled{false};  // the sender gave up (time-out)
  std::shared_ptr<ThreadQueue> sender;
};

struct ThreadQueue {
  DWORD tid = 0;
  std::mutex m;
  std::condition_variable cv;
  std::uint64_t serial = 0;  // bumped on every change a waiter must see
  std::deque<MSG> posted;
  std::deque<std::shared_ptr<SentMessage>> sent;
  std::vector<Timer> timers;
  bool quit = false;
  int quitCode = 0;
  bool alive = true;
  // Input state of the thread, guarded by gState.m.
  HWND focus = nullptr;
  HWND active = nullptr;
  bool keyboardElsewhere = false;  // another program took the keyboard from the active window
  HWND capture = nullptr;
  HCURSOR cursor = nullptr;
  HWND caret = nullptr;
  POINT caretPos{};
  // Only touched by the owning thread.
  int sendDepth = 0;  // > 0 while handling a message sent by another thread
  DWORD lastMessageTime = 0;

  void Wake() {
    ++serial;
    cv.notify_all();
  }
};

struct Window {
  std::uint32_t number = 0;
  HWND hwnd = nullptr;
  std::shared_ptr<WindowClass> cls;
  WNDPROC proc = nullptr;
  DWORD tid = 0;
  HWND parent = nullptr;  // null for top-level and message-only windows
  HWND owner = nullptr;
  bool messageOnly = false;
  DWORD style = 0;
  DWORD exStyle = 0;
  std::wstring text;
  RECT rect{};                // parent-client coordinates for children, screen for the rest
  RECT restoreRect{};         // placement to return to from minimised or maximised
  bool restoreToMax = false;  // minimised from maximised: SW_RESTORE maximises again
  HINSTANCE instance = nullptr;
  LONG_PTR userData = 0;
  LONG_PTR id = 0;
  std::vector<HWND> children;  // z-order, top first
  bool invalid = false;
  RECT invalidRect{};
  RECT paintRect{};
  bool alive = true;  // false once WM_NCDESTROY has been sent
  bool destroying = false;
  bool created = false;                    // WM_CREATE returned success
  bool activatedFromElsewhere = false;     // made active while another program had the keyboard
  std::shared_ptr<WindowSurface> surface;  // pixels its paint code last handed over
};

struct State {
  std::mutex m;
  std::map<std::uint32_t, std::shared_ptr<Window>> windows;
  std::vector<HWND> topLevels;  // z-order of top-level windows of this process, top first
  std::map<std::wstring, std::shared_ptr<WindowClass>> classes;  // by lower-case name
  std::map<DWORD, std::shared_ptr<ThreadQueue>> queues;
  std::uint32_t nextNumber = 1;
  ATOM nextAtom = 0xC100;
  HWND foreground = nullptr;
  POINT cursor{};
  UINT_PTR nextTimerId = 0x7F00;
};

State& GState();

DWORD CurrentTid();
DWORD CurrentPid();
HWND MakeHwnd(DWORD pid, std::uint32_t number);
DWORD HwndPid(HWND hwnd);
std::uint32_t HwndNumber(HWND hwnd);
bool IsLocalHwnd(HWND hwnd);

// The calling thread's queue, created on first use.
std::shared_ptr<ThreadQueue> CurrentQueue();
std::shared_ptr<ThreadQueue> QueueOf(DWORD tid);  // null when the thread has none

// Callers must hold GState().m.
std::shared_ptr<Window> FindLocked(HWND hwnd);
// Takes the lock itself; null for unknown or destroyed windows.
std::shared_ptr<Window> Find(HWND hwnd);
bool IsDescendantLocked(HWND ancestor, HWND hwnd);
bool IsTopLevelPresented(const Window& w);

// Calls the window procedure on the calling thread.
LRESULT CallProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);

// Sends with an optional time-out; ok=false on failure (last error set).
LRESULT SendInternal(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam, std::uint64_t timeoutMs, bool* ok);

// Handles the messages other threads sent to the calling thread; returns how many.
int ProcessPendingSends();

// Wakes the thread that owns a window (after an invalidation).
void WakeThread(DWORD tid);

// Drops timers and queued messages of a destroyed window.
void ForgetWindowMessages(HWND hwnd, DWORD tid);

// Last-error storage.
void SetError(DWORD code);

// Work area and primary monitor (settable through win/test.h).
RECT PrimaryWorkArea();

// Activates the window that follows an active window that went away.
void ActivateSuccessor(HWND gone);

// Private message: destroys a window on its own thread.
constexpr UINT kDestroyOnOwnerThread = 0x03F0;

}  // namespace zu::win::detail

namespace zu::win::detail {
LRESULT DefSetText(HWND hwnd, LPCWSTR text);
LRESULT DefGetText(HWND hwnd, WPARAM size, LPWSTR buffer);
}  // namespace zu::win::detail
