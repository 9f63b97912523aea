#include "DeviceOps/input_checks.h"

#include <cmath>
#include <cstdlib>
#include <optional>
#include <regex>

namespace deviceops {

namespace {

std::optional<double> NumberOf(const std::string& text) {
  static const std::regex kNumber(R"(^[+-]?\d+(\.\d+)?([eE][+-]?\d+)?$)");
  if (!std::regex_match(text, kNumber)) return std::nullopt;
  const double v = std::strtod(text.c_str(), nullptr);
  if (!std::isfinite(v)) return std::nullopt;
  return v;
}

// A count typed into a duration edit: digits only, empty meaning 0; nullopt past the bound.
std::optional<int64_t> CountOf(const std::string& text, int64_t bound) {
  int64_t v = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    v = v * 10 + (c - '0');
    if (v > bound) return std::nullopt;
  }
  return v;
}

std::string Trimmed(const std::string& text) {
  const char* blanks = " \t\r\n\v\f";
  const size_t first = text.find_first_not_of(blanks);
  if (first == std::string::npos) return {};
  return text.substr(first, text.find_last_not_of(blanks) - first + 1);
}

}  // namespace

std::string CheckLocation(const std::string& lat, const std::string& lng) {
  if (lat.empty()) return "id_msg_tip_lat_empty";
  if (lng.empty()) return "id_msg_tip_lng_empty";
  const auto lngValue = NumberOf(lng);
  if (!lngValue) return "id_msg_tip_lng_not_number";
  const auto latValue = NumberOf(lat);
  if (!latValue) return "id_msg_tip_lat_not_number";
  if (std::fabs(*latValue) > 90) return "id_msg_tip_lat_limit";
  if (std::fabs(*lngValue) > 180) return "id_msg_tip_lng_limit";
  return {};
}

std::string CheckGrant(const std::string& account, const std::string& days, const std::string& hours,
                       int64_t remainingHours, bool agreed, GrantInput& out) {
  const std::string trimmed = Trimmed(account);
  if (trimmed.empty()) return "id_grant_authuser_empty";
  // Days are bounded so that days x 24 cannot overflow; longer than any pad lives anyway.
  const auto d = CountOf(days, 1000000);
  const auto h = CountOf(hours, 23);
  if (!d || !h) return "id_grant_authtime_invalid";
  const int64_t total = *d * 24 + *h;
  if (total > remainingHours) return "id_grant_morethan_leftTime";
  if (total == 0) return "id_grant_authtime_zero";
  if (!agreed) return "id_grant_read_first_protocol";
  out.account = trimmed;
  out.hours = total;
  return {};
}

}  // namespace deviceops
