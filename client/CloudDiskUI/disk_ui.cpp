/*
 * Looks up display texts by id and puts a value into them.
 */
#include "CloudDiskUI/disk_ui.h"

#include "Util/language.h"
#include "Util/text_convert.h"

namespace clouddisk {

std::wstring Txt(const char* id) {
  const std::string text = util::LookupText(id);
  return ::Utf8ToWide(text.empty() ? std::string(id) : text);
}

std::wstring TxtWith(const char* id, const std::wstring& value) {
  std::wstring text = Txt(id);
  // Only one mark is filled, with "%d" tried first; a text without a mark gets the value appended.
  for (const wchar_t* mark : {L"%d", L"%s", L"%lld"}) {
    const size_t at = text.find(mark);
    if (at != std::wstring::npos) return text.replace(at, std::wcslen(mark), value);
  }
  return text + value;
}

}  // namespace clouddisk
