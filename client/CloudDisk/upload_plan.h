// The arithmetic of a chunked upload: where it resumes and how fast it went.
#pragma once

#include <cstdint>
#include <vector>

namespace cloud {

// The first part number, from 1, that the service does not hold (`held` sorted ascending).
int64_t FirstMissingPart(const std::vector<int64_t>& held);

// Bytes per second over the elapsed milliseconds; the first part of a second counts as it is, so the
// first chunk does not divide by zero.
int64_t BytesPerSecond(int64_t bytes, int64_t elapsedMs);

// Percent of the parts done (n of count), 0 to 100.
int PercentOfParts(int64_t n, int64_t count);

}  // namespace cloud
