#include "devicelist/row_highlights.h"

#include <algorithm>

namespace devlist {

RowHighlights& RowHighlights::Instance() {
  static RowHighlights highlights;
  return highlights;
}

void RowHighlights::Add(int64_t padId) {
  if (!Contains(padId)) ids_.push_back(padId);
}

void RowHighlights::Remove(int64_t padId) { std::erase(ids_, padId); }

bool RowHighlights::Contains(int64_t padId) const { return std::find(ids_.begin(), ids_.end(), padId) != ids_.end(); }

}  // namespace devlist
