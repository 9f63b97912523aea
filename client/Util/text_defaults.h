// Texts of language-table ids for windows that carry their own built-in text for ids the loaded table
// may lack.
#pragma once

#include <map>
#include <string>

namespace util {

// The loaded table's text of the id, else its default, else the id itself.
std::wstring TextOrDefault(const char* id, const std::map<std::string, std::string>& defaults);
// The first "%d" of a text replaced by the number.
std::wstring WithNumber(std::wstring pattern, long long number);
// The first "%s" of a text replaced by another text.
std::wstring WithText(std::wstring pattern, const std::wstring& text);

}  // namespace util
