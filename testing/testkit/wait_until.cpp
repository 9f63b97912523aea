/*
 * Polls a condition about once a millisecond, testing it before the clock, so it is checked at
 * least once even with zero seconds and once more after the last sleep.
 */
#include "wait_until.h"

#include <chrono>
#include <thread>

#include "win/test.h"

namespace zu::testkit {

bool WaitUntil(const std::function<bool()>& done, double seconds, Pump pump) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(Deadline(seconds));
  for (;;) {
    if (pump == Pump::kMessages) zu::win::test::RunUntilIdle();
    if (done()) return true;
    if (std::chrono::steady_clock::now() >= deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
}

}  // namespace zu::testkit
