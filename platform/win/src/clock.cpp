// Real and manual clocks behind every timer, tick count and wait of the layer.
#include "win/clock.h"
#include "shared.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <thread>

namespace zu::win::clock {
namespace {

using Steady = std::chrono::steady_clock;

struct ClockState {
  std::atomic<bool> manual{false};
  std::atomic<std::uint64_t> manualNow{0};
  // Sleepers on the manual clock wait here; Advance wakes them.
  std::mutex sleepMutex;
  std::condition_variable sleepCv;
};

ClockState& C() {
  static ClockState& s = detail::Shared<ClockState>("clock");
  return s;
}

constexpr std::uint64_t kInfinite = 0xFFFFFFFFull;
// A waiter on the manual clock re-checks its deadline this often (real time),
// so an Advance from another thread is seen without registering every waiter.
constexpr auto kManualPoll = std::chrono::milliseconds(2);

// Milliseconds since boot, like the platform's tick count; the same in every copy of the layer.
std::uint64_t RealNowMs() {
  return static_cast<std::uint64_t>(
      std::chrono::duration_cast<std::chrono::milliseconds>(Steady::now().time_since_epoch()).count());
}

}  // namespace

std::uint64_t NowMs() { return C().manual.load() ? C().manualNow.load() : RealNowMs(); }

void UseManualClock(std::uint64_t startMs) {
  C().manualNow.store(startMs);
  C().manual.store(true);
  C().sleepCv.notify_all();
}

void UseRealClock() {
  C().manual.store(false);
  C().sleepCv.notify_all();
}

bool IsManual() { return C().manual.load(); }

void Advance(std::uint64_t ms) {
  if (!C().manual.load()) return;
  C().manualNow.fetch_add(ms);
  std::lock_guard<std::mutex> lock(C().sleepMutex);
  C().sleepCv.notify_all();
}

bool WaitFor(std::unique_lock<std::mutex>& lock, std::condition_variable& cv, std::uint64_t timeoutMs,
             const std::function<bool()>& pred) {
  const bool infinite = timeoutMs >= kInfinite;
  const std::uint64_t deadline = infinite ? 0 : NowMs() + timeoutMs;
  while (!pred()) {
    if (C().manual.load()) {
      if (!infinite && NowMs() >= deadline) return pred();
      cv.wait_for(lock, kManualPoll);
      continue;
    }
    if (infinite) {
      cv.wait(lock);
      continue;
    }
    const std::uint64_t now = NowMs();
    if (now >= deadline) return pred();
    // Waking on a short real-time slice keeps a switch to the manual clock visible.
    cv.wait_for(lock, std::chrono::milliseconds(std::min<std::uint64_t>(deadline - now, 50)));
  }
  return true;
}

}  // namespace zu::win::clock

DWORD GetTickCount() { return static_cast<DWORD>(zu::win::clock::NowMs()); }

ULONGLONG GetTickCount64() { return zu::win::clock::NowMs(); }

void Sleep(DWORD ms) {
  using namespace zu::win::clock;
  if (!IsManual()) {
    if (ms == INFINITE) {
      for (;;) std::this_thread::sleep_for(std::chrono::hours(1));
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
    // A switch to the manual clock during the sleep ends it early; that is fine.
    return;
  }
  if (ms == 0) {
    std::this_thread::yield();
    return;
  }
  std::unique_lock<std::mutex> lock(C().sleepMutex);
  const std::uint64_t deadline = NowMs() + ms;
  // A sleep on the manual clock that nobody advances would hang a test run
  // (typically a sleep on the thread that should advance it): give up after
  // a long real-time wait and say so.
  const auto giveUp = Steady::now() + std::chrono::seconds(10);
  const bool done = WaitFor(lock, C().sleepCv, ms == INFINITE ? INFINITE : ms, [&] {
    return (ms != INFINITE && NowMs() >= deadline) || Steady::now() >= giveUp || !IsManual();
  });
  if (done && IsManual() && NowMs() < deadline)
    std::fprintf(stderr, "Sleep(%u) on the manual clock ended after 10 s of real time without Advance\n", ms);
}
