/*
 * Converts between UTF-8, wide strings and Latin-1, whose byte values equal their code points.
 */
#include "text.h"

#include "win/utf.h"

namespace zu::x11 {

std::string ToUtf8(const std::wstring& text) { return zu::win::utf::WideToUtf8(text); }

std::wstring FromUtf8(const std::string& text) { return zu::win::utf::Utf8ToWide(text); }

std::string Latin1ToUtf8(const std::string& text) {
  std::wstring wide;
  // Without the unsigned step, byte 0xE9 could become a negative value instead of U+00E9.
  for (char ch : text) wide += static_cast<wchar_t>(static_cast<unsigned char>(ch));
  return ToUtf8(wide);
}

std::string Utf8ToLatin1(const std::string& text) {
  std::string out;
  for (wchar_t wc : FromUtf8(text)) out += wc < 0x100 ? static_cast<char>(wc) : '?';
  return out;
}

}  // namespace zu::x11
