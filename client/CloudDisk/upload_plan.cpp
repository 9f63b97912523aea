#include "CloudDisk/upload_plan.h"

#include <algorithm>

namespace cloud {

int64_t FirstMissingPart(const std::vector<int64_t>& held) {
  int64_t n = 1;
  for (int64_t part : held) {
    if (part < n) continue;
    if (part != n) break;
    ++n;
  }
  return n;
}

int64_t BytesPerSecond(int64_t bytes, int64_t elapsedMs) {
  if (bytes <= 0) return 0;
  return bytes * 1000 / std::max<int64_t>(elapsedMs, 1);
}

int PercentOfParts(int64_t n, int64_t count) {
  if (count <= 0) return 0;
  return static_cast<int>(std::clamp<int64_t>(n * 100 / count, 0, 100));
}

}  // namespace cloud
