// The pad list's and group list's search filters: part of a name or code,
// a list of codes or names, and the state, system and grade codes of the
// single search.
#pragma once

#include <cstdint>
#include <map>
#include <string>

#include "demoservice/model.h"

namespace zu::demo {

// Every filter present in the parameters must hold ("padNameOrCode", "padCodes", "padState",
// "padType", "padGrade"; the last three are codes joined by ","). now: ms since 1970.
bool MatchesPadSearch(const Pad& pad, const std::map<std::string, std::string>& params, int64_t now);
// One state code: 1 expiring soon, 2 faulty, 3 disabled, 4 in maintenance, 5 newly bought, 6 online. The
// statistics count by the same rules, so a count and the list filtered by its state agree.
bool InPadState(const Pad& pad, const std::string& code, int64_t now);

}  // namespace zu::demo
