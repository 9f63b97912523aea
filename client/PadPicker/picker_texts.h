// Interface texts of the pad picker by language-table id, with the built-in Chinese text for ids the
// loaded table does not carry.
#pragma once

#include <string>

namespace padpicker {

std::wstring Text(const char* id);
// A text id whose text carries one "%d", formatted with the number.
std::wstring TextWithNumber(const char* id, long long number);

}  // namespace padpicker
