#include "PlayerManager/ClipBoard/clip_lines.h"

#include <cwctype>

#include "Util/text_convert.h"

namespace clip_lines {

namespace {
constexpr wchar_t kPrefixMark = L'、';
}

std::wstring Prefix(int number) { return std::to_wstring(number) + kPrefixMark; }

size_t PrefixLength(const std::wstring& line) {
  size_t i = 0;
  while (i < line.size() && line[i] >= L'0' && line[i] <= L'9') ++i;
  return i > 0 && i < line.size() && line[i] == kPrefixMark ? i + 1 : 0;
}

std::wstring StripPrefix(const std::wstring& line) { return line.substr(PrefixLength(line)); }

std::vector<std::string> NonEmptyLines(const std::vector<std::wstring>& lines) {
  std::vector<std::string> out;
  for (const std::wstring& line : lines) {
    const std::wstring text = StripPrefix(line);
    if (!text.empty()) out.push_back(W2U(text));
  }
  return out;
}

Joined JoinForPaste(const std::vector<std::wstring>& lines) {
  Joined joined;
  for (const std::string& line : NonEmptyLines(lines)) {
    const std::string piece = joined.text.empty() ? line : "\n" + line;
    if (joined.text.size() + piece.size() > kPasteLimitBytes) {
      joined.text += Utf8Prefix(piece, kPasteLimitBytes - joined.text.size());
      joined.text += "\n";
      joined.cut = true;
      break;
    }
    joined.text += piece;
  }
  return joined;
}

std::vector<std::wstring> SplitAtBreaks(const std::wstring& text) {
  std::vector<std::wstring> pieces(1);
  for (size_t i = 0; i < text.size(); ++i) {
    const wchar_t c = text[i];
    if (c == L'\r' || c == L'\n') {
      if (c == L'\r' && i + 1 < text.size() && text[i + 1] == L'\n') ++i;
      pieces.emplace_back();
    } else {
      pieces.back() += c;
    }
  }
  return pieces;
}

}  // namespace clip_lines
