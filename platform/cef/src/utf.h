// UTF-8 and wide-text conversion of the engine's strings.
#pragma once

#include <string>

namespace zu::cef {

std::string WideToUtf8(const std::wstring& wide);
std::wstring Utf8ToWide(const std::string& utf8);
std::string Base64Decode(const std::string& text, bool* ok);

}  // namespace zu::cef
