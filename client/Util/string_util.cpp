#include "string_util.h"

#include <openssl/rand.h>

#include <cstdio>

#include "algorithm.h"
#include "deployment.h"
#include "text_convert.h"
#include "time_util.h"

namespace util {

StringU::StringU() = default;

std::string StringU::RandomDigits(int count) {
  // Session keys are made of these: they come from the system's cryptographic generator.
  std::string out;
  while (static_cast<int>(out.size()) < count) {
    unsigned char bytes[32];
    if (RAND_bytes(bytes, sizeof bytes) != 1) return {};
    for (unsigned char b : bytes) {
      if (b >= 250 || static_cast<int>(out.size()) >= count) continue;  // 250 keeps the digits uniform
      out += static_cast<char>('0' + b % 10);
    }
  }
  return out;
}

std::string StringU::MakeSign(const std::map<std::string, std::string>& params) {
  std::string text;
  for (const auto& [k, v] : params) text += "&" + k + "=" + AnsiToUtf8(v);
  text += deployment::Value(deployment::kClientSignSalt);
  if (!text.empty() && text[0] == '&') text.erase(0, 1);
  return algorithm::Instance()->Md5Hex(text).substr(8, 16);
}

std::string StringU::Trim(const std::string& text) {
  std::string s;
  for (char c : text)
    if (c != '\r' && c != '\n' && c != '\t') s += c;
  const size_t b = s.find_first_not_of(' ');
  if (b == std::string::npos) return {};
  return s.substr(b, s.find_last_not_of(' ') - b + 1);
}

bool StringU::IsAllDigits(const std::string& text) {
  if (text.empty()) return false;
  for (unsigned char c : text)
    if (c < '0' || c > '9') return false;
  return true;
}

std::string StringU::Replace(const std::string& text, const std::string& from, const std::string& to) {
  if (from.empty()) return text;
  std::string out;
  size_t pos = 0, hit;
  while ((hit = text.find(from, pos)) != std::string::npos) {
    out += text.substr(pos, hit - pos) + to;
    pos = hit + from.size();
  }
  return out + text.substr(pos);
}

std::string StringU::GetUrlFileName(const std::string& url) {
  std::string s;
  for (char c : url)
    if (c != '?') s += c;
  size_t p = s.rfind('\\');
  if (p == std::string::npos) p = s.rfind('/');
  return p == std::string::npos ? s : s.substr(p + 1);
}

std::string StringU::FormatSize(std::int64_t bytes) {
  char buf[64];
  if (bytes < 1024)
    std::snprintf(buf, sizeof(buf), "%lld B", static_cast<long long>(bytes));
  else if (bytes < 1024 * 1024)
    std::snprintf(buf, sizeof(buf), "%.2f KB", bytes / 1024.0);
  else
    std::snprintf(buf, sizeof(buf), "%.2f MB", bytes / (1024.0 * 1024.0));
  return buf;
}

std::wstring StringU::GetFileName(const std::wstring& path) {
  const size_t p = path.find_last_of(L"/\\");
  return p == std::wstring::npos ? path : path.substr(p + 1);
}

bool StringU::ReplaceInvalidFileNameChars(std::string& text, const std::string& replacement) {
  static const std::string kInvalid = "/\\:*?\"<>| ";
  std::string out;
  bool changed = false;
  for (char c : text) {
    if (kInvalid.find(c) != std::string::npos) {
      out += replacement;
      changed = true;
    } else {
      out += c;
    }
  }
  text = out;
  return changed;
}

}  // namespace util
