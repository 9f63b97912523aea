// Process-local table (replaced by the per-user file table).
#include <map>
#include <mutex>

#include "message_names.h"

namespace zu::win::detail {

UINT MessageNumberFor(const std::wstring& lowerName) {
  static std::mutex mutex;
  static std::map<std::wstring, UINT> table;
  std::lock_guard<std::mutex> lock(mutex);
  auto it = table.find(lowerName);
  if (it != table.end()) return it->second;
  const UINT next = 0xC000 + static_cast<UINT>(table.size());
  if (next > 0xFFFF) return 0;
  table[lowerName] = next;
  return next;
}

}  // namespace zu::win::detail
