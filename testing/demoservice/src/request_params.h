// Numbers and id lists in a request's form fields, as the endpoints read them.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace zu::demo {

// A whole decimal number and nothing after it.
inline std::optional<int64_t> Number(const std::string& text) {
  if (text.empty()) return std::nullopt;
  char* end = nullptr;
  const long long value = std::strtoll(text.c_str(), &end, 10);
  if (*end != '\0') return std::nullopt;
  return value;
}

// Comma-separated numbers, at least one.
inline std::optional<std::vector<int64_t>> Ids(const std::string& text) {
  std::vector<int64_t> ids;
  std::stringstream in(text);
  std::string item;
  while (std::getline(in, item, ',')) {
    auto id = Number(item);
    if (!id) return std::nullopt;
    ids.push_back(*id);
  }
  if (ids.empty()) return std::nullopt;
  return ids;
}

// The indices [begin, end) of page `page` (from 1) of `rows` rows in a list of `total` items: empty past
// the end, whatever page a request names (page times rows may not fit in a number).
struct PageSlice {
  size_t begin = 0;
  size_t end = 0;
};
inline PageSlice SliceOfPage(int64_t page, int64_t rows, size_t total) {
  if (page < 1 || rows < 1) return {};
  const auto perPage = static_cast<uint64_t>(rows);
  const auto skipped = static_cast<uint64_t>(page - 1);
  if (skipped > total / perPage) return {total, total};
  const size_t begin = static_cast<size_t>(skipped * perPage);
  return {begin, begin + static_cast<size_t>(std::min<uint64_t>(perPage, total - begin))};
}

}  // namespace zu::demo
