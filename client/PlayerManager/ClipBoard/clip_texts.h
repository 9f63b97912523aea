// Language texts of the clipboard windows.
#pragma once

#include <string>

namespace clip_texts {
std::wstring Text(const char* id);
// The text with its "%d" replaced by the number.
std::wstring WithCount(const char* id, int n);
}  // namespace clip_texts
