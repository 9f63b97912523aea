#include "validators.h"

#include <unistd.h>

#include <regex>

namespace {
const std::regex kMainland(R"((\+86|0086)?1[3-9]\d{9})");
const std::regex kInternational(R"(\+\d{7,15})");
const std::regex kEmail(R"([A-Za-z0-9._%+-]+@[A-Za-z0-9-]+(\.[A-Za-z0-9-]+)*\.[A-Za-z]{2,})");

bool AllAlnum(const std::string& text) {
  for (unsigned char c : text)
    if (!std::isalnum(c) || c > 0x7F) return false;
  return true;
}
}  // namespace

bool ClassifyAccountText(const std::string& text, int& kind) {
  if (std::regex_match(text, kMainland)) {
    kind = 0;
  } else if (std::regex_match(text, kInternational)) {
    kind = 1;
  } else if (std::regex_match(text, kEmail)) {
    kind = 2;
  } else {
    return false;
  }
  return true;
}

bool IsPhoneNumber(const std::string& text) {
  return std::regex_match(text, kMainland) || std::regex_match(text, kInternational);
}

bool IsAlnum4To6(const std::string& text) { return text.size() >= 4 && text.size() <= 6 && AllAlnum(text); }

bool IsValidVerifyCode(const std::string& text) { return text.size() == 6 && AllAlnum(text); }

bool IsValidPassword(const std::string& text) {
  if (text.size() < 8 || !AllAlnum(text)) return false;
  bool letter = false, digit = false;
  for (unsigned char c : text) (std::isdigit(c) ? digit : letter) = true;
  return letter && digit;
}

std::string GetHostNameText() {
  char name[256] = {0};
  if (::gethostname(name, sizeof(name) - 1) != 0 || !name[0]) return "Not available";
  return name;
}
