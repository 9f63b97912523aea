// Text helpers of the play library.
#pragma once

#include <string>
#include <vector>

namespace Tool {

class StringU {
 public:
  static std::wstring Utf8ToWide(const std::string& text);
  static std::string WideToUtf8(const std::wstring& text);
  static std::vector<std::string> Split(const std::string& text, const std::string& separator);
  static bool IsDigits(const std::string& text);
  // 8 characters or more keep their first and last 4 around "****"; shorter
  // texts become one "*" a character. Secrets go into logs only this way.
  static std::string MaskText(const std::string& text);
};

}  // namespace Tool
