#include "PadPicker/pad_picks.h"

#include <algorithm>

namespace padpicker {

void PadPicks::Pick(int64_t groupId, const SelectPadInfo& pad) {
  auto& list = picked_[groupId];
  if (std::none_of(list.begin(), list.end(), [&](const SelectPadInfo& p) { return p.padId == pad.padId; }))
    list.push_back(pad);
}

void PadPicks::Unpick(int64_t groupId, int64_t padId) {
  auto& list = picked_[groupId];
  std::erase_if(list, [&](const SelectPadInfo& p) { return p.padId == padId; });
}

bool PadPicks::Holds(int64_t groupId, int64_t padId) const {
  auto it = picked_.find(groupId);
  return it != picked_.end() &&
         std::any_of(it->second.begin(), it->second.end(), [&](const SelectPadInfo& p) { return p.padId == padId; });
}

size_t PadPicks::CountIn(int64_t groupId) const {
  auto it = picked_.find(groupId);
  return it == picked_.end() ? 0 : it->second.size();
}

size_t PadPicks::Total() const {
  size_t n = 0;
  for (const auto& [group, list] : picked_) n += list.size();
  return n;
}

std::vector<SelectPadInfo> PadPicks::All() const {
  std::vector<SelectPadInfo> out;
  for (const auto& [group, list] : picked_) out.insert(out.end(), list.begin(), list.end());
  return out;
}

std::string PadPicks::IdsText() const {
  std::string out;
  for (const SelectPadInfo& p : All()) {
    if (!out.empty()) out += ",";
    out += std::to_string(p.padId);
  }
  return out;
}

}  // namespace padpicker
