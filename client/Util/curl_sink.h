// Write callback for libcurl transfers that collect the reply body in memory.
#pragma once

#include <cstddef>

namespace util {
// Appends the bytes to the std::string passed as the transfer's write data; 0 (the transfer fails) when
// they cannot be kept.
size_t AppendToString(char* data, size_t size, size_t count, void* user);
}  // namespace util
