// RegisterWindowMessage: one number per name (case-insensitive), 0xC000..0xFFFF.
#include <cwctype>
#include <map>
#include <mutex>
#include <string>

#include "internal.h"
#include "message_names.h"
#include "utf.h"

namespace {

std::wstring Lower(const std::wstring& s) {
  std::wstring out = s;
  for (auto& c : out) c = static_cast<wchar_t>(std::towlower(c));
  return out;
}


}  // namespace

UINT RegisterWindowMessageW(LPCWSTR name) {
  if (!name || !*name) {
    zu::win::detail::SetError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  static std::mutex mutex;
  static std::map<std::wstring, UINT> cache;
  const std::wstring key = Lower(name);
  std::lock_guard<std::mutex> lock(mutex);
  auto it = cache.find(key);
  if (it != cache.end()) return it->second;
  const UINT number = zu::win::detail::MessageNumberFor(key);
  if (number) cache[key] = number;
  return number;
}

UINT RegisterWindowMessageA(LPCSTR name) {
  if (!name) return RegisterWindowMessageW(nullptr);
  return RegisterWindowMessageW(zu::win::detail::Widen(name).c_str());
}
