// Interface texts of the device operations by language-table id, with the
// built-in Chinese text for ids the loaded table does not carry.
#pragma once

#include <string>

namespace deviceops {

std::wstring Text(const char* id);
// A text id whose text carries one "%d", formatted with the number.
std::wstring TextWithNumber(const char* id, long long number);
// A text id whose text carries one "%s", formatted with the text.
std::wstring TextWithText(const char* id, const std::wstring& text);

}  // namespace deviceops
