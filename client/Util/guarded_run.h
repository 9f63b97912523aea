// Runs a task so that an exception escaping it is logged and goes no further: one bad
// input from outside ends that task, not the process.
#pragma once

#include <exception>

namespace util {

void LogEscapedException(const char* where, const char* what);

// False when the task threw.
template <typename F>
bool RunGuarded(const char* where, F&& task) {
  try {
    task();
    return true;
  } catch (const std::exception& e) {
    LogEscapedException(where, e.what());
  } catch (...) {
    LogEscapedException(where, "unknown exception");
  }
  return false;
}

}  // namespace util
