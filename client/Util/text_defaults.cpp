#include "Util/text_defaults.h"

#include "Util/language.h"
#include "Util/text_convert.h"

namespace util {

std::wstring TextOrDefault(const char* id, const std::map<std::string, std::string>& defaults) {
  const std::string text = LookupText(id);
  if (text != id && !text.empty()) return ::Utf8ToWide(text);
  auto it = defaults.find(id);
  return ::Utf8ToWide(it == defaults.end() ? std::string(id) : it->second);
}

std::wstring WithNumber(std::wstring pattern, long long number) {
  if (const size_t at = pattern.find(L"%d"); at != std::wstring::npos) pattern.replace(at, 2, std::to_wstring(number));
  return pattern;
}

std::wstring WithText(std::wstring pattern, const std::wstring& text) {
  if (const size_t at = pattern.find(L"%s"); at != std::wstring::npos) pattern.replace(at, 2, text);
  return pattern;
}

}  // namespace util
