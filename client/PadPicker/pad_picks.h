// The pads picked in the pad picker: by group in ascending group id, within a group in picking
// order, each pad once per group.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "Module/Upload/select_pad_info.h"

namespace padpicker {

class PadPicks {
 public:
  // Makes the group's list when missing; a pad already in it is not added again.
  void Pick(int64_t groupId, const SelectPadInfo& pad);
  void Unpick(int64_t groupId, int64_t padId);
  bool Holds(int64_t groupId, int64_t padId) const;
  bool HasGroup(int64_t groupId) const { return picked_.count(groupId) != 0; }
  size_t CountIn(int64_t groupId) const;
  size_t Total() const;
  void Clear() { picked_.clear(); }
  std::vector<SelectPadInfo> All() const;
  // The decimal pad ids joined by ",", in the order of All().
  std::string IdsText() const;

 private:
  std::map<int64_t, std::vector<SelectPadInfo>> picked_;
};

}  // namespace padpicker
