// Interface texts of the app store and its windows by language-table id, with the built-in Chinese
// text for ids the loaded table does not carry.
#pragma once

#include <string>

namespace appstore {

std::wstring Text(const char* id);
// A text id whose text carries one "%d" or "%s", formatted with the value.
std::wstring TextWithNumber(const char* id, long long number);
std::wstring TextWithText(const char* id, const std::wstring& text);

}  // namespace appstore
