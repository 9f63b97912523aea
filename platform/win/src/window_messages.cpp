// RegisterWindowMessage: one number per name (case-insensitive), 0xC000..0xFFFF.
#include <cwctype>
#include "win/utf.h"
#include <map>
#include <mutex>
#include <string>

#include "internal.h"
#include "message_names.h"
#include "utf.h"

namespace {}  // namespace

// Gives out message numbers by name: the name is case-folded, looked up in a process-wide cache
// and, if not there, resolved through MessageNumberFor; the narrow form widens its string and
// takes the same path.
UINT RegisterWindowMessageW(LPCWSTR name) {
  if (!name || !*name) {
    zu::win::detail::SetError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  static std::mutex mutex;
  static std::map<std::wstring, UINT> cache;
  const std::wstring key = zu::win::utf::FoldCase(name);
  std::lock_guard<std::mutex> lock(mutex);
  auto it = cache.find(key);
  if (it != cache.end()) return it->second;
  const UINT number = zu::win::detail::MessageNumberFor(key);
  // Zero is not stored, so the next call tries again.
  if (number) cache[key] = number;
  return number;
}

UINT RegisterWindowMessageA(LPCSTR name) {
  if (!name) return RegisterWindowMessageW(nullptr);
  return RegisterWindowMessageW(zu::win::detail::Widen(name).c_str());
}
