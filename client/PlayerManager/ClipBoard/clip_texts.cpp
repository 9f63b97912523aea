#include "PlayerManager/ClipBoard/clip_texts.h"

#include "Util/language.h"
#include "Util/text_convert.h"

namespace clip_texts {

std::wstring Text(const char* id) { return ::Utf8ToWide(util::LookupText(id)); }

std::wstring WithCount(const char* id, int n) {
  std::string text = util::LookupText(id);
  const size_t at = text.find("%d");
  if (at != std::string::npos) text.replace(at, 2, std::to_string(n));
  return ::Utf8ToWide(text);
}

}  // namespace clip_texts
