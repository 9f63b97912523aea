#include "curl_sink.h"

#include <new>
#include <string>

namespace util {

size_t AppendToString(char* data, size_t size, size_t count, void* user) {
  // No exception may cross libcurl's C frames: a block that cannot be kept ends the transfer instead
  // (returning less than given), so no cut body passes for a whole one.
  try {
    static_cast<std::string*>(user)->append(data, size * count);
    return size * count;
  } catch (const std::bad_alloc&) {
    return 0;
  }
}

}  // namespace util
