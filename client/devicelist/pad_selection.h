// The pads checked in the device area over all groups, by pad id, with the
// limit of 500 checked pads.
#pragma once

#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <vector>

namespace devlist {

inline constexpr int kMaxCheckedPads = 500;
// The tip shown when a check would pass the limit.
std::wstring CheckLimitText();

class CheckedPads {
 public:
  static CheckedPads& Instance();
  // False when the pad would be the 501st.
  bool Check(int64_t padId, int64_t groupId);
  void Uncheck(int64_t padId);
  bool IsChecked(int64_t padId) const;
  int Count() const;
  bool Full() const { return Count() >= kMaxCheckedPads; }
  void Clear();
  std::vector<int64_t> Ids() const;
  // The checked pads in the order they were checked.
  std::vector<int64_t> InCheckingOrder() const;
  // The checked pads of each group, in pad-id order.
  std::map<int64_t, std::vector<int64_t>> ByGroup() const;

 private:
  mutable std::mutex mutex_;
  std::map<int64_t, int64_t> pads_;  // pad id -> group id
  std::vector<int64_t> order_;       // the same pads, as they were checked
};

}  // namespace devlist
