#include "text_convert.h"

#include "../Log/yx_log.h"
#include "win/utf.h"

namespace {

bool NextCodePoint(const std::string& s, size_t& i, char32_t& cp) { return zu::win::utf::DecodeOne(s, i, cp); }
bool IsValidUtf8(const std::string& s) { return zu::win::utf::IsValid(s); }

}  // namespace

std::string W2U(const std::wstring& wide) {
  std::string out;
  for (size_t i = 0; i < wide.size(); ++i) {
    char32_t cp = static_cast<char32_t>(wide[i]);
    // Text that came through UTF-16 may carry surrogate pairs.
    if (cp >= 0xD800 && cp <= 0xDBFF && i + 1 < wide.size()) {
      char32_t lo = static_cast<char32_t>(wide[i + 1]);
      if (lo >= 0xDC00 && lo <= 0xDFFF) {
        cp = 0x10000 + ((cp - 0xD800) << 10) + (lo - 0xDC00);
        ++i;
      }
    }
    if (cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
      YXLOG_E("W2U failed: invalid character 0x%X", static_cast<unsigned>(cp));
      return {};
    }
    zu::win::utf::AppendUtf8(out, cp);
  }
  return out;
}

std::wstring Utf8ToWide(const std::string& utf8) {
  std::wstring out;
  size_t i = 0;
  char32_t cp;
  while (i < utf8.size()) {
    if (!NextCodePoint(utf8, i, cp)) return {};
    out += static_cast<wchar_t>(cp);
  }
  return out;
}

std::string Utf8ToAnsi(const std::string& utf8) { return IsValidUtf8(utf8) ? utf8 : std::string(); }
std::string AnsiToUtf8(const std::string& ansi) { return IsValidUtf8(ansi) ? ansi : std::string(); }

std::string UrlEncode(const std::string& text) {
  static const char* kHex = "0123456789ABCDEF";
  std::string out;
  for (unsigned char c : text) {
    if (std::isalnum(c) || c == '-' || c == '_' || c == '.' || c == '~') {
      out += static_cast<char>(c);
    } else {
      out += '%';
      out += kHex[c >> 4];
      out += kHex[c & 15];
    }
  }
  return out;
}

std::wstring Int64ToWString(std::int64_t value) { return std::to_wstring(value); }

size_t Utf16Length(const std::wstring& text) {
  size_t n = 0;
  for (wchar_t c : text) n += static_cast<char32_t>(c) > 0xFFFF ? 2 : 1;
  return n;
}

std::string Utf8Prefix(const std::string& utf8, size_t max_bytes) {
  if (utf8.size() <= max_bytes) return utf8;
  size_t cut = max_bytes;
  while (cut > 0 && (static_cast<unsigned char>(utf8[cut]) & 0xC0) == 0x80) --cut;
  return utf8.substr(0, cut);
}
