// Small text helpers: base64 with result codes, character checks, splitting,
// escaping, the edit-field length limit and reading the digits of a text.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace CommonUtil {

int Base64Encode(std::string& out, const std::string& bytes);
int Base64Decode(std::string& out, const std::string& text);
bool IsNormalChar(wchar_t c);
int ComparePadText2(const std::string& text);
std::string DropLastLine(const std::string& text);
int EscapeBackslashes(std::wstring& out, const std::wstring& text);
int SplitString(std::vector<std::string>& out, const std::string& text, const std::string& delimiters);
// Edit-field limit: 2 per character U+4E00-U+9FA5, 1 for others, at most 50.
std::wstring LimitText(const std::wstring& text, size_t* caret = nullptr);

}  // namespace CommonUtil

std::int64_t DigitsToInt(const wchar_t* text);
