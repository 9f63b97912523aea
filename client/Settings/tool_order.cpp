/*
 * Reads the stored tool order into a full list without duplicates and writes such a list back as
 * text.
 */
#include "Settings/tool_order.h"

#include <cstdlib>
#include <set>
#include <sstream>

namespace settings {

std::vector<int> ParseToolOrder(const std::string& text) {
  std::vector<int> values;
  std::stringstream in(text);
  std::string part;
  while (static_cast<int>(values.size()) < kToolCount && std::getline(in, part, ',')) {
    char* end = nullptr;
    const long v = std::strtol(part.c_str(), &end, 10);
    // Text without a leading number becomes -1, which ends the order in the loop below.
    values.push_back(end == part.c_str() ? -1 : static_cast<int>(v));
  }
  std::vector<int> order;
  std::set<int> taken;
  for (int v : values) {
    if (v < 0 || v > 15 || taken.count(v)) break;
    taken.insert(v);
    order.push_back(v);
  }
  // Fills up in ascending order: "2,2,5," gives 2, 0, 1, 3 and so on.
  for (int i = 0; i < kToolCount && static_cast<int>(order.size()) < kToolCount; ++i)
    if (!taken.count(i)) order.push_back(i);
  return order;
}

std::string FormatToolOrder(const std::vector<int>& order) {
  std::string text;
  for (int v : order) text += std::to_string(v) + ",";
  return text;
}

}  // namespace settings
