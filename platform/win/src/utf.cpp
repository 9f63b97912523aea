/*
 * Converts between UTF-8 and wide strings, checks UTF-8 and folds case. Everything that reads
 * UTF-8 goes through one strict decoder, and everything that writes it through one encoder. The
 * converters do not fail: malformed input becomes U+FFFD, and only the validity check reports it.
 * Case folding of UTF-8 takes a round trip through wide text.
 */
#include "win/utf.h"

#include "utf.h"

#include <cwctype>

namespace zu::win::utf {

// Needs i < s.size(). On failure i stays at the byte that did not fit, so that byte is decoded
// afresh: E2 41 gives one failure and then 'A'.
bool DecodeOne(std::string_view s, std::size_t& i, char32_t& cp) {
  const auto b = static_cast<unsigned char>(s[i++]);
  if (b < 0x80) {
    cp = b;
    return true;
  }
  int extra;
  unsigned char lo = 0x80, hi = 0xBF;  // allowed range of the first continuation byte
  // C0 and C1 are left out because they could only start overlong forms.
  if (b >= 0xC2 && b <= 0xDF) {
    extra = 1;
    cp = b & 0x1F;
  } else if (b >= 0xE0 && b <= 0xEF) {
    extra = 2;
    cp = b & 0x0F;
    if (b == 0xE0) lo = 0xA0;  // overlong
    if (b == 0xED) hi = 0x9F;  // surrogates
  } else if (b >= 0xF0 && b <= 0xF4) {
    extra = 3;
    cp = b & 0x07;
    if (b == 0xF0) lo = 0x90;  // overlong
    if (b == 0xF4) hi = 0x8F;  // past U+10FFFF
  } else {
    return false;
  }
  for (int k = 0; k < extra; ++k) {
    if (i >= s.size()) return false;
    const auto c = static_cast<unsigned char>(s[i]);
    if (c < lo || c > hi) return false;
    cp = (cp << 6) | (c & 0x3F);
    ++i;
    // The narrowed range applies to the first continuation byte only.
    lo = 0x80;
    hi = 0xBF;
  }
  return true;
}

void AppendUtf8(std::string& out, char32_t c) {
  // Surrogates and values past the Unicode range have no UTF-8 form.
  if ((c >= 0xD800 && c <= 0xDFFF) || c > 0x10FFFF) c = 0xFFFD;
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

bool IsValid(std::string_view s) {
  std::size_t i = 0;
  char32_t cp;
  while (i < s.size())
    if (!DecodeOne(s, i, cp)) return false;
  return true;
}

std::wstring Utf8ToWide(std::string_view s) {
  std::wstring out;
  // Enough room, since each wide character uses up at least one byte.
  out.reserve(s.size());
  std::size_t i = 0;
  char32_t cp;
  while (i < s.size()) out += DecodeOne(s, i, cp) ? static_cast<wchar_t>(cp) : L'\xFFFD';
  return out;
}

std::string WideToUtf8(std::wstring_view w) {
  std::string out;
  out.reserve(w.size());
  for (std::size_t i = 0; i < w.size(); ++i) {
    auto c = static_cast<char32_t>(w[i]);
    // Joins UTF-16 pairs: D83D DE00 gives 0x10000 + 0xF400 + 0x200 = 0x1F600. A surrogate without
    // its partner reaches AppendUtf8 and becomes U+FFFD.
    if (c >= 0xD800 && c <= 0xDBFF && i + 1 < w.size()) {
      const auto low = static_cast<char32_t>(w[i + 1]);
      if (low >= 0xDC00 && low <= 0xDFFF) {
        c = 0x10000 + ((c - 0xD800) << 10) + (low - 0xDC00);
        ++i;
      }
    }
    AppendUtf8(out, c);
  }
  return out;
}

std::wstring FoldCase(std::wstring_view w) {
  std::wstring out(w);
  // towlower follows the C locale in force and maps one character to one, so the length is
  // unchanged.
  for (auto& c : out) c = static_cast<wchar_t>(std::towlower(c));
  return out;
}

std::string FoldCase(std::string_view utf8) { return WideToUtf8(FoldCase(Utf8ToWide(utf8))); }

}  // namespace zu::win::utf

namespace zu::win::detail {
std::wstring Widen(const std::string& s) { return utf::Utf8ToWide(s); }
std::string Narrow(const std::wstring& w) { return utf::WideToUtf8(w); }
}  // namespace zu::win::detail
