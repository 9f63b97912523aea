// Test seams of the Windows stand-in layer.
#pragma once

#include <cstdint>

#include "win/types.h"

namespace zu::win::test {

// Dispatches the calling thread's sent, posted, paint and due-timer messages
// until none is left. A WM_QUIT met on the way stays queued and ends the run.
// Returns the number of messages handled.
int RunUntilIdle();

// Advances the manual clock by ms in steps of stepMs, running the calling
// thread's queue until idle after each step (switches to the manual clock if
// the real one is in use). Returns the number of messages handled.
int RunFor(std::uint64_t ms, std::uint64_t stepMs = 10);

// Number of live windows of this process (for leak checks).
int LiveWindowCount();

// Cursor position as the layer reports it (GetCursorPos).
void SetCursorPosition(int x, int y);

// Primary monitor of the layer: its rectangle, work area and DPI.
void SetPrimaryMonitor(const RECT& monitor, const RECT& workArea, UINT dpi = 96);

}  // namespace zu::win::test

namespace zu::win::test {

// Key state seams (GetKeyState/GetAsyncKeyState).
void SetKeyDown(int vk, bool down);
void ResetKeyState();

}  // namespace zu::win::test

#include <vector>

#include "win/window.h"

namespace zu::win::test {

// FlashWindowEx/FlashWindow and MessageBeep calls since the last take.
std::vector<FLASHWINFO> TakeFlashes();
std::vector<UINT> TakeBeeps();

}  // namespace zu::win::test

namespace zu::win::test {

// More monitors beside the primary; ResetMonitors returns to the single default one.
void AddMonitor(const RECT& monitor, const RECT& workArea, UINT dpi = 96);
void ResetMonitors();

}  // namespace zu::win::test
