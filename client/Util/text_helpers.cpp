#include "text_helpers.h"

#include <cstring>

#include "algorithm.h"

namespace CommonUtil {

int Base64Encode(std::string& out, const std::string& bytes) {
  if (bytes.empty()) return -1;
  out = util::algorithm::Instance()->Base64Encode(bytes);
  return out.empty() ? -1 : 0;
}

int Base64Decode(std::string& out, const std::string& text) {
  if (text.empty()) return -1;
  out = util::algorithm::Instance()->Base64Decode(text);
  return out.empty() ? -1 : 0;
}

bool IsNormalChar(wchar_t c) {
  static const std::wstring kSpecial = L" `~!@#$%^&*()+=|{}':;',[].<>/?~！@#￥%";
  return kSpecial.find(c) == std::wstring::npos;
}

int ComparePadText2(const std::string& text) { return std::strcmp(text.c_str(), "2"); }

std::string DropLastLine(const std::string& text) {
  const size_t p = text.rfind('\n');
  return p == std::string::npos ? text : text.substr(0, p);
}

int EscapeBackslashes(std::wstring& out, const std::wstring& text) {
  if (text.empty()) return -1;
  out.clear();
  for (wchar_t c : text) {
    out += c;
    if (c == L'\\') out += L'\\';
  }
  return 0;
}

int SplitString(std::vector<std::string>& out, const std::string& text, const std::string& delimiters) {
  if (text.empty() || delimiters.empty()) return -1;
  std::string piece;
  for (char c : text) {
    if (delimiters.find(c) != std::string::npos) {
      if (!piece.empty()) out.push_back(piece);
      piece.clear();
    } else {
      piece += c;
    }
  }
  if (!piece.empty()) out.push_back(piece);
  return 0;
}

std::wstring LimitText(const std::wstring& text, size_t* caret) {
  size_t count = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    count += (text[i] >= 0x4E00 && text[i] <= 0x9FA5) ? 2 : 1;
    if (count > 50) {
      if (caret) *caret = i;
      return text.substr(0, i);
    }
  }
  if (caret) *caret = text.size();
  return text;
}

}  // namespace CommonUtil

std::int64_t DigitsToInt(const wchar_t* text) {
  if (!text) return 0;
  std::int64_t v = 0;
  for (const wchar_t* p = text; *p; ++p)
    if (*p >= L'0' && *p <= L'9') v = v * 10 + (*p - L'0');
  return v;
}
