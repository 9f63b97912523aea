// UTF-8 and wide text, shared by every layer. wchar_t holds code points here;
// wide text that came through UTF-16 may still carry surrogate pairs.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "win/api.h"

ZU_WIN_API_BEGIN

namespace zu::win::utf {

// Decodes the sequence at s[i] and moves i past it. A malformed sequence is
// skipped as its maximal valid prefix (at least one byte) and gives false.
bool DecodeOne(std::string_view s, std::size_t& i, char32_t& cp);

// Appends the UTF-8 form of cp; surrogates and values past U+10FFFF become U+FFFD.
void AppendUtf8(std::string& out, char32_t cp);

bool IsValid(std::string_view s);

// Malformed sequences become U+FFFD.
std::wstring Utf8ToWide(std::string_view s);
// Surrogate pairs are joined; lone surrogates become U+FFFD.
std::string WideToUtf8(std::wstring_view w);

// Lower case, for names the platform compares without case (keys, classes, files).
std::wstring FoldCase(std::wstring_view w);
std::string FoldCase(std::string_view utf8);

}  // namespace zu::win::utf

ZU_WIN_API_END
