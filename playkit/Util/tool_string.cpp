/*
 * Stateless text helpers that work on bytes; only CutUtf8 looks at character borders.
 */
#include "playkit/Util/tool_string.h"

#include "Util/text_convert.h"

namespace Tool {

std::wstring StringU::Utf8ToWide(const std::string& text) { return ::Utf8ToWide(text); }
std::string StringU::WideToUtf8(const std::wstring& text) { return W2U(text); }

std::vector<std::string> StringU::Split(const std::string& text, const std::string& separator) {
  std::vector<std::string> parts;
  // An empty separator is found at every start without moving it on, so the loop below would never
  // end.
  if (separator.empty()) {
    parts.push_back(text);
    return parts;
  }
  size_t start = 0;
  for (size_t at; (at = text.find(separator, start)) != std::string::npos; start = at + separator.size())
    parts.push_back(text.substr(start, at - start));
  // The rest is added even when empty: "a," gives "a" and "", and an empty text gives one empty
  // part.
  parts.push_back(text.substr(start));
  return parts;
}

bool StringU::IsDigits(const std::string& text) {
  if (text.empty()) return false;
  for (unsigned char c : text)
    if (c < '0' || c > '9') return false;
  return true;
}

std::string StringU::MaskText(const std::string& text) {
  if (text.size() < 8) return std::string(text.size(), '*');
  // Always four stars, so the result does not show how long the text was.
  return text.substr(0, 4) + "****" + text.substr(text.size() - 4);
}

std::string StringU::CutUtf8(const std::string& text, size_t maxBytes) {
  if (text.size() <= maxBytes) return text;
  auto byte = [&](size_t i) { return static_cast<unsigned char>(text[i]); };
  auto isContinuation = [&](size_t i) { return (byte(i) & 0xC0) == 0x80; };
  // The lead byte of the character holding the first byte left out.
  size_t lead = maxBytes;
  while (lead > 0 && maxBytes - lead < 3 && isContinuation(lead)) --lead;
  if (isContinuation(lead)) return text.substr(0, maxBytes);  // no character there: not UTF-8
  const unsigned char b = byte(lead);
  // The lead byte tells the character's length. With two 3-byte characters and a limit of 4, lead
  // steps back to 3; 3 + 3 is more than 4, so the cut is at 3.
  const size_t length = b >= 0xF0 ? 4 : b >= 0xE0 ? 3 : b >= 0xC0 ? 2 : 1;
  return text.substr(0, lead + length > maxBytes ? lead : maxBytes);
}

}  // namespace Tool
