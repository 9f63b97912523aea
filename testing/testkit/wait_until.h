// Waits on real peers (servers, processes, displays, engine threads): checks a
// condition until it holds or a deadline of seconds passes, optionally running
// this thread's window messages between checks.
#pragma once

#include <functional>

namespace zu::testkit {

enum class Pump {
  kNo,        // only checks
  kMessages,  // runs this thread's messages and pending sends before each check
};

// True as soon as done() holds; false when the deadline passed without it.
bool WaitUntil(const std::function<bool()>& done, double seconds = 10, Pump pump = Pump::kNo);

inline bool PumpUntil(const std::function<bool()>& done, double seconds = 10) {
  return WaitUntil(done, seconds, Pump::kMessages);
}

}  // namespace zu::testkit
