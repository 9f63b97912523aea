// CefString conversions and the engine's text encoders.
#include <cstring>

#include "cef/base.h"
#include "utf.h"

CefString::CefString(const std::wstring& wide) : utf8_(zu::cef::WideToUtf8(wide)) {}
// A null pointer gives an empty string.
CefString::CefString(const wchar_t* wide) : utf8_(wide ? zu::cef::WideToUtf8(wide) : std::string()) {}

std::wstring CefString::ToWString() const { return zu::cef::Utf8ToWide(utf8_); }

// Packs three bytes into 24 bits and writes them as four 6-bit digits. The reserved size rounds up
// to whole groups: 4 bytes need (4 + 2) / 3 * 4 = 8 characters.
CefString CefBase64Encode(const void* data, size_t size) {
  static const char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  const auto* in = static_cast<const unsigned char*>(data);
  std::string out;
  out.reserve((size + 2) / 3 * 4);
  size_t i = 0;
  for (; i + 2 < size; i += 3) {
    const unsigned v = (in[i] << 16) | (in[i + 1] << 8) | in[i + 2];
    out += kAlphabet[(v >> 18) & 63];
    out += kAlphabet[(v >> 12) & 63];
    out += kAlphabet[(v >> 6) & 63];
    out += kAlphabet[v & 63];
  }
  // One or two bytes are left over. The single byte "M" (0x4D) gives the digits 19 and 16, so
  // "TQ==".
  if (i < size) {
    const unsigned v = (in[i] << 16) | (i + 1 < size ? in[i + 1] << 8 : 0);
    out += kAlphabet[(v >> 18) & 63];
    out += kAlphabet[(v >> 12) & 63];
    out += i + 1 < size ? kAlphabet[(v >> 6) & 63] : '=';
    out += '=';
  }
  return CefString(out);
}

CefString CefURIEncode(const CefString& text, bool usePlus) {
  static const char kHex[] = "0123456789ABCDEF";
  std::string out;
  // Works on UTF-8 bytes, so "é" becomes "%C3%A9". The type must be unsigned: a negative value
  // would index before the hex table.
  for (unsigned char c : text.ToString()) {
    if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || std::strchr("-_.!~*'()", c)) {
      out += static_cast<char>(c);
    } else if (c == ' ' && usePlus) {
      out += '+';
    } else {
      out += '%';
      out += kHex[c >> 4];
      out += kHex[c & 15];
    }
  }
  return CefString(out);
}

CefString CefURIDecode(const CefString& text) {
  auto hex = [](char c) -> int {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
  };
  const std::string& in = text.ToString();
  std::string out;
  for (size_t i = 0; i < in.size(); ++i) {
    // An escape needs two hex digits after the percent sign; otherwise the sign is copied as it
    // stands, as in "100%" or "%zz". A plus stays a plus, so usePlus encoding is not undone here.
    if (in[i] == '%' && i + 2 < in.size() && hex(in[i + 1]) >= 0 && hex(in[i + 2]) >= 0) {
      out += static_cast<char>(hex(in[i + 1]) * 16 + hex(in[i + 2]));
      i += 2;
    } else {
      out += in[i];
    }
  }
  return CefString(out);
}
