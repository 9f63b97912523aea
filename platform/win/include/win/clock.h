// The layer's clock: real time by default; a manual clock for tests drives
// timers, tick counts, Sleep and every wait that goes through the layer.
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>

#include "win/api.h"
#include "win/types.h"

ZU_WIN_API_BEGIN

DWORD GetTickCount();
ULONGLONG GetTickCount64();
void Sleep(DWORD ms);

namespace zu::win::clock {

// Milliseconds since an arbitrary start, monotonic.
std::uint64_t NowMs();

// Switches the process to a manual clock that only moves on Advance().
// Returns to real time with UseRealClock().
void UseManualClock(std::uint64_t startMs = 1'000'000);
void UseRealClock();
bool IsManual();

// Moves the manual clock forward: due timers are queued, sleepers whose time
// has come wake up. On the real clock it does nothing.
void Advance(std::uint64_t ms);

// Blocks until pred() is true or the layer's clock reaches now+timeoutMs.
// Returns pred()'s final value. Works with both clocks.
bool WaitFor(std::unique_lock<std::mutex>& lock, std::condition_variable& cv, std::uint64_t timeoutMs,
             const std::function<bool()>& pred);

}  // namespace zu::win::clock

ZU_WIN_API_END
