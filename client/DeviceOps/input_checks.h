// Checks of what the user types into the pad settings and sharing forms.
// Each answers the text id of the first failing check, or an empty text.
#pragma once

#include <cstdint>
#include <string>

namespace deviceops {

// Latitude and longitude texts as typed: both numbers (an exponent allowed), the latitude within
// -90..90 and the longitude within -180..180 as values, exponent applied.
std::string CheckLocation(const std::string& lat, const std::string& lng);

struct GrantInput {
  std::string account;  // trimmed of blanks on both sides
  int64_t hours = 0;    // days x 24 + hours
};

// The sharing form: an account that is not only blanks, days of 0 or more and hours 0-23 (digits
// only, empty meaning 0), a duration within the remaining hours and above 0, and the agreement read.
std::string CheckGrant(const std::string& account, const std::string& days, const std::string& hours,
                       int64_t remainingHours, bool agreed, GrantInput& out);

}  // namespace deviceops
