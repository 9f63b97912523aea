// The group tree's highlighted pad rows, by pad id, in the order they were highlighted; a rebuilt row takes
// its highlight back from here. UI thread only.
#pragma once

#include <cstdint>
#include <vector>

namespace devlist {

class RowHighlights {
 public:
  static RowHighlights& Instance();
  void Add(int64_t padId);
  void Remove(int64_t padId);
  bool Contains(int64_t padId) const;
  void Clear() { ids_.clear(); }
  const std::vector<int64_t>& Ids() const { return ids_; }

 private:
  std::vector<int64_t> ids_;
};

}  // namespace devlist
