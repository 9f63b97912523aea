// The order of the play window's tools as "ToolBar" stores it: indices 0..14,
// each followed by a comma.
#pragma once

#include <string>
#include <vector>

namespace settings {

inline constexpr int kToolCount = 15;

// Up to 15 values; reading stops at the first one outside 0..15 or already taken, and the indices not
// taken follow in ascending order.
std::vector<int> ParseToolOrder(const std::string& text);
std::string FormatToolOrder(const std::vector<int>& order);

}  // namespace settings
