/*
 * Keeps the checked pads twice under one mutex: a map from pad id to group id for lookup and
 * grouping, and a vector for the order of checking. Check, Uncheck and Clear change both within
 * one lock, so the two hold the same ids. The list getters return copies, which may be outdated
 * once the lock is released.
 */
#include "devicelist/pad_selection.h"

#include <algorithm>

namespace devlist {

CheckedPads& CheckedPads::Instance() {
  static auto* set = new CheckedPads();
  return *set;
}

bool CheckedPads::Check(int64_t padId, int64_t groupId) {
  std::lock_guard<std::mutex> lock(mutex_);
  // A pad already checked is accepted even at the limit, and keeps the group id it was first
  // checked with.
  if (pads_.count(padId)) return true;
  if (static_cast<int>(pads_.size()) >= kMaxCheckedPads) return false;
  pads_[padId] = groupId;
  order_.push_back(padId);
  return true;
}

void CheckedPads::Uncheck(int64_t padId) {
  std::lock_guard<std::mutex> lock(mutex_);
  // Only an id the map held is looked up in the vector; for an unknown id, find would give end(),
  // which must not be erased.
  if (pads_.erase(padId)) order_.erase(std::find(order_.begin(), order_.end(), padId));
}

bool CheckedPads::IsChecked(int64_t padId) const {
  std::lock_guard<std::mutex> lock(mutex_);
  return pads_.count(padId) > 0;
}

int CheckedPads::Count() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return static_cast<int>(pads_.size());
}

void CheckedPads::Clear() {
  std::lock_guard<std::mutex> lock(mutex_);
  pads_.clear();
  order_.clear();
}

std::vector<int64_t> CheckedPads::Ids() const {
  std::lock_guard<std::mutex> lock(mutex_);
  std::vector<int64_t> out;
  for (const auto& [id, group] : pads_) out.push_back(id);
  return out;
}

std::vector<int64_t> CheckedPads::InCheckingOrder() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return order_;
}

std::map<int64_t, std::vector<int64_t>> CheckedPads::ByGroup() const {
  std::lock_guard<std::mutex> lock(mutex_);
  std::map<int64_t, std::vector<int64_t>> out;
  for (const auto& [id, group] : pads_) out[group].push_back(id);
  return out;
}

std::wstring CheckLimitText() { return L"最多只能勾选" + std::to_wstring(kMaxCheckedPads) + L"台"; }

}  // namespace devlist
