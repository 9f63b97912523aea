// Test seams of the Windows stand-in layer.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "win/api.h"
#include "win/tray.h"
#include "win/types.h"
#include "win/window.h"

ZU_WIN_API_BEGIN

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

namespace zu::win::test {

// ShellExecute requests. A handler set here replaces launching (true: "opened").
struct ShellRequest {
  std::string verb;
  std::string file;
  std::string parameters;
  std::string directory;
  int show = 0;
};
using ShellHandler = std::function<bool(const ShellRequest&)>;
ShellHandler SetShellHandler(ShellHandler handler);  // returns the previous one
std::vector<ShellRequest> TakeShellRequests();

// MessageBoxW answers, in order (IDOK when none is queued), and the boxes shown.
struct MessageBoxRecord {
  HWND owner = nullptr;
  std::wstring text;
  std::wstring caption;
  UINT type = 0;
};
void QueueMessageBoxAnswer(int answer);
std::vector<MessageBoxRecord> TakeMessageBoxes();

}  // namespace zu::win::test

namespace zu::win::test {

// Marks a hot-key combination as owned by another program (or frees it).
void OccupyHotKey(UINT modifiers, UINT vk, bool occupied = true);
// Posts WM_HOTKEY to the window that registered the combination.
bool FireHotKey(UINT modifiers, UINT vk);

}  // namespace zu::win::test

namespace zu::win::test {

// Icons currently in the notification area.
std::vector<NOTIFYICONDATAW> TrayIcons();

// System information reported by GetNativeSystemInfo, GetVersionExW,
// RtlGetVersion, GlobalMemoryStatusEx and the locale calls. Defaults: x64,
// Windows 10 build 19045, this machine's memory, "zh-CN".
struct SystemFacts {
  WORD architecture = 9;  // PROCESSOR_ARCHITECTURE_AMD64
  DWORD processors = 0;   // 0: this machine's count
  DWORD major = 10;
  DWORD minor = 0;
  DWORD build = 19045;
  ULONGLONG totalMemory = 0;  // 0: this machine's
  ULONGLONG availableMemory = 0;
  std::wstring locale = L"zh-CN";
};
void SetSystemFacts(const SystemFacts& facts);
SystemFacts GetSystemFacts();

}  // namespace zu::win::test

ZU_WIN_API_END
