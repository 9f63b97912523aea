// Runs a task so that an exception escaping it is logged and goes no further: one bad
// input from outside ends that task, not the process.
#pragma once

#include <exception>

namespace util {

void LogEscapedException(const char* where, const char* what);

template <typename F>
void RunGuarded(const char* where, F&& task) {
  try {
    task();
  } catch (const std::exception& e) {
    LogEscapedException(where, e.what());
  } catch (...) {
    LogEscapedException(where, "unknown exception");
  }
}

}  // namespace util
