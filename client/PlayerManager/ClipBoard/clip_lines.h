// Lines of the clipboard window's editor: numbered "%d、" (but the last),
// joined for one pad within 6000 bytes, or given one per pad.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace clip_lines {

inline constexpr size_t kPasteLimitBytes = 6000;
// A line of more than kLineWarnChars characters is cut to kLineKeepChars and a new line starts.
inline constexpr size_t kLineWarnChars = 999;
inline constexpr size_t kLineKeepChars = 1000;
inline constexpr size_t kMaxLines = 1000;

std::wstring Prefix(int number);  // 1-based
// Length of the line's "%d、" prefix, 0 when it has none.
size_t PrefixLength(const std::wstring& line);
std::wstring StripPrefix(const std::wstring& line);

// The non-empty lines without prefix, as UTF-8.
std::vector<std::string> NonEmptyLines(const std::vector<std::wstring>& lines);

struct Joined {
  std::string text;
  bool cut = false;  // the limit was reached
};
// The non-empty lines joined by "\n"; past the limit the text is cut (never
// inside a character) and ends with "\n".
Joined JoinForPaste(const std::vector<std::wstring>& lines);

// Splits an edited text at its line breaks ("\r", "\n" or both), keeping empty pieces.
std::vector<std::wstring> SplitAtBreaks(const std::wstring& text);

}  // namespace clip_lines
