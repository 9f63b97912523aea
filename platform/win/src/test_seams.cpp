// Pumping helpers for tests.
#include "internal.h"
#include "win/clock.h"
#include "win/test.h"

namespace zu::win::test {

int RunUntilIdle() {
  int count = 0;
  MSG msg;
  // A bound keeps a handler that re-queues itself forever from hanging a test.
  for (int guard = 0; guard < 1'000'000; ++guard) {
    count += detail::ProcessPendingSends();
    if (!PeekMessageW(&msg, nullptr, 0, 0, PM_NOREMOVE)) {
      // Sent messages were handled inside the peek; nothing else is waiting.
      break;
    }
    if (msg.message == WM_QUIT) break;  // stays queued for the caller's loop
    PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE);
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
    ++count;
  }
  return count;
}

int RunFor(std::uint64_t ms, std::uint64_t stepMs) {
  if (!clock::IsManual()) clock::UseManualClock(clock::NowMs());
  if (stepMs == 0) stepMs = 1;
  int count = RunUntilIdle();
  for (std::uint64_t done = 0; done < ms;) {
    const std::uint64_t step = std::min(stepMs, ms - done);
    clock::Advance(step);
    done += step;
    count += RunUntilIdle();
  }
  return count;
}

int LiveWindowCount() {
  std::lock_guard<std::mutex> lock(detail::GState().m);
  return static_cast<int>(detail::GState().windows.size());
}

void SetCursorPosition(int x, int y) { SetCursorPos(x, y); }

}  // namespace zu::win::test
