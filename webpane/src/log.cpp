/*
 * Writes each warning as one line to stderr, one thread at a time.
 */
#include "log.h"

#include <cstdio>
#include <mutex>

namespace Webpane {

void LogWarning(const std::string& text) {
  static std::mutex mutex;
  std::lock_guard lock(mutex);
  std::fprintf(stderr, "[W] webpane: %s\n", text.c_str());
}

}  // namespace Webpane
