#include "playkit/Play/task_key.h"

#include <atomic>

namespace playkit {

std::uint64_t NewTaskGeneration() {
  static std::atomic<std::uint64_t> last{0};
  return last.fetch_add(1) + 1;
}

}  // namespace playkit
