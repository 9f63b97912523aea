// Test driver for windows built with the kit. Input goes the way real input
// goes: window messages posted to the window, then its thread's queue runs
// until idle. Controls are found by name.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "duilib/UIlib.h"

namespace DuiLib::testing {

class Driver {
 public:
  explicit Driver(CPaintManagerUI& manager);
  explicit Driver(HWND hwnd);  // the kit window's manager

  CPaintManagerUI* Manager() const { return m_pm; }
  HWND Window() const { return m_pm ? m_pm->GetPaintWindow() : nullptr; }
  // Lays the window out and finds a control by name (nullptr when missing).
  CControlUI* Find(LPCTSTR name) const;
  template <class T>
  T* FindAs(LPCTSTR name) const {
    return dynamic_cast<T*>(Find(name));
  }
  // Centre of a control in client coordinates.
  static POINT CenterOf(const CControlUI* control);

  // Each returns false when the control is missing or hidden; the loop runs until idle after.
  bool Click(LPCTSTR name);
  bool Click(CControlUI* control);
  bool ClickAt(POINT client);
  bool DoubleClick(LPCTSTR name);
  bool RightClick(LPCTSTR name);
  bool Hover(LPCTSTR name);
  bool MoveTo(POINT client);
  // Clicks the control to focus it, then types the text as WM_CHAR messages.
  bool TypeText(LPCTSTR name, const std::wstring& text);
  // Types into whatever has the focus.
  bool Type(const std::wstring& text);
  // A key to the focused control: WM_KEYDOWN/WM_KEYUP (WM_SYSKEYDOWN with alt),
  // with the modifiers held in the key state meanwhile.
  bool PressKey(UINT vk, bool ctrl = false, bool shift = false, bool alt = false);
  // Mouse wheel over a control; positive notches scroll down.
  bool Scroll(LPCTSTR name, int notches);
  // Chooses an entry: a list's or combo's item by index (a combo is opened and
  // the entry clicked in its drop-down), an option or check box (index 1
  // selects, 0 clears, by clicking when the state differs).
  bool Select(LPCTSTR name, int index);
  bool SavePng(const std::string& path) const;

 private:
  void Post(UINT msg, WPARAM wParam, LPARAM lParam) const;
  CPaintManagerUI* m_pm;
};

// Runs the calling thread's messages until none is left.
void RunUntilIdle();
// Advances the manual clock (switching to it if needed) in steps, running due timers.
void AdvanceClock(std::uint64_t ms, std::uint64_t stepMs = 10);

// Modal boxes: the next modal loop that starts gets the answer queued first.
// By button: that control of the box is clicked. By code: the box is closed with it.
void AnswerNextModal(LPCTSTR buttonName);
void AnswerNextModalWithCode(UINT code);
// By a function: it runs with the box's window once the loop has shown it, inside the loop (it may
// drive the box with a Driver); the box is closed with 0 if it is still open when the function returns.
void DriveNextModal(std::function<void(HWND)> drive);
int PendingModalAnswers();
void ClearModalAnswers();
// Problems met while answering (a button that was not there, a box nobody
// answered); taking clears them.
std::vector<std::wstring> TakeModalErrors();
// Once a Driver exists or an answer was queued, a modal box that opens with no
// answer queued is closed with 0 and reported, so a test never hangs in its
// loop. Tests that drive a box themselves (posting its input) turn that off.
void AllowUnansweredModals(bool allow);
// Sees every modal box as it opens, before its answer (null stops watching): a test reads what it says.
void WatchModals(std::function<void(CWindowWnd* window)> watcher);

}  // namespace DuiLib::testing
