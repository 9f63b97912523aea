// UTF-8 and wide-text conversion for X properties (wchar_t holds code points).
#pragma once

#include <string>

namespace zu::x11 {

std::string ToUtf8(const std::wstring& text);
// Invalid sequences become U+FFFD rather than ending the text.
std::wstring FromUtf8(const std::string& text);
// Latin-1 (the STRING target) to UTF-8 and back; characters Latin-1 lacks become '?'.
std::string Latin1ToUtf8(const std::string& text);
std::string Utf8ToLatin1(const std::string& text);

}  // namespace zu::x11
