// Interface texts of the upload window by language-table id, with the built-in Chinese text for ids the
// loaded table does not carry.
#pragma once

#include <string>

namespace padupload {

std::wstring Text(const char* id);
// A text id whose text carries one "%d", formatted with the number.
std::wstring TextWithNumber(const char* id, long long number);

}  // namespace padupload
