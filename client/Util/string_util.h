// String helpers and the request signature.
#pragma once

#include <cstdint>
#include <map>
#include <string>

#include "singleton.h"

namespace util {

class StringU : public tovk::singleton<StringU> {
 public:
  StringU();
  // Digits from the cryptographic generator; empty if it fails.
  std::string RandomDigits(int count);
  // 16 hex characters from position 8 of MD5("k=v&k=v..." + signing salt).
  std::string MakeSign(const std::map<std::string, std::string>& params);
  static std::string Trim(const std::string& text);
  static bool IsAllDigits(const std::string& text);
  static std::string Replace(const std::string& text, const std::string& from, const std::string& to);
  static std::string GetUrlFileName(const std::string& url);
  static std::string FormatSize(std::int64_t bytes);
  static std::wstring GetFileName(const std::wstring& path);
  // Each of / \ : * ? " < > | and blank becomes the replacement ("_" by
  // default; "" removes them). True when something changed.
  static bool ReplaceInvalidFileNameChars(std::string& text, const std::string& replacement = "_");
};

}  // namespace util
