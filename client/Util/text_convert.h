// Conversions between UTF-8, the ANSI code page (UTF-8 here) and wide text.
#pragma once

#include <cstdint>
#include <string>

// UTF-16/32 wide text to UTF-8; empty (and logged) when it can't be converted.
std::string W2U(const std::wstring& wide);
// UTF-8 to wide text; empty for empty or invalid input.
std::wstring Utf8ToWide(const std::string& utf8);
// The ANSI code page is UTF-8: both check the text and pass it on.
std::string Utf8ToAnsi(const std::string& utf8);
std::string AnsiToUtf8(const std::string& ansi);
// Percent-encodes every byte outside A-Z a-z 0-9 - _ . ~
std::string UrlEncode(const std::string& text);
std::wstring Int64ToWString(std::int64_t value);
// Number of UTF-16 code units the text takes (where limits count those).
size_t Utf16Length(const std::wstring& text);
// The longest prefix of at most max_bytes bytes that ends on a character
// boundary, so a cut never splits a UTF-8 character.
std::string Utf8Prefix(const std::string& utf8, size_t max_bytes);
