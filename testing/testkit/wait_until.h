// Waits on real peers (servers, processes, displays, engine threads): checks a
// condition until it holds or a deadline of seconds passes, optionally running
// this thread's window messages between checks.
#pragma once

#include <chrono>
#include <functional>

// Builds whose code runs slower (the sanitizer builds) set a factor that stretches every deadline.
#ifndef ZU_TEST_DEADLINE_FACTOR
#define ZU_TEST_DEADLINE_FACTOR 1
#endif

namespace zu::testkit {

inline constexpr int kDeadlineFactor = ZU_TEST_DEADLINE_FACTOR;

// A deadline as this build needs it: a wait on a peer that fails only when the build is slow
// says nothing.
constexpr double Deadline(double seconds) { return seconds * kDeadlineFactor; }
template <class Rep, class Period>
constexpr auto Deadline(std::chrono::duration<Rep, Period> d) {
  return d * kDeadlineFactor;
}

enum class Pump {
  kNo,        // only checks
  kMessages,  // runs this thread's messages and pending sends before each check
};

// True as soon as done() holds; false when the deadline (stretched by the build's factor) passed
// without it.
bool WaitUntil(const std::function<bool()>& done, double seconds = 10, Pump pump = Pump::kNo);

inline bool PumpUntil(const std::function<bool()>& done, double seconds = 10) {
  return WaitUntil(done, seconds, Pump::kMessages);
}

}  // namespace zu::testkit
