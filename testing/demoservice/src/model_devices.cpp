// Device management of the model: group order, renames and moves.
#include <algorithm>

#include "demoservice/model.h"

namespace zu::demo {

bool Model::DeleteGroup(int64_t userId, int64_t groupId) {
  // Group 0 takes in the pads of deleted groups, so it can't be deleted itself.
  if (groupId == 0) return false;
  std::lock_guard lock(mutex_);
  auto it = std::find_if(groups_.begin(), groups_.end(),
                         [&](const Group& g) { return g.userId == userId && g.groupId == groupId; });
  if (it == groups_.end()) return false;
  groups_.erase(it);
  // Done under the same lock as the erase, so no reader sees a pad pointing at the removed group.
  for (auto& [id, pad] : pads_)
    if (pad.userId == userId && pad.groupId == groupId) pad.groupId = 0;
  return true;
}

bool Model::MoveGroup(int64_t userId, int64_t groupId, int index) {
  std::lock_guard lock(mutex_);
  auto it = std::find_if(groups_.begin(), groups_.end(),
                         [&](const Group& g) { return g.userId == userId && g.groupId == groupId; });
  if (it == groups_.end() || index < 0) return false;
  // Copied first, because erase invalidates the iterator.
  const Group moved = *it;
  groups_.erase(it);
  // The index counts the user's groups only; other users' groups keep their places.
  auto at = groups_.end();
  // The index applies to the list without the moved group. With a user's groups A, B, C, moving A
  // to 1 finds C there and gives B, A, C. An index past the last one leaves `at` at the end.
  int seen = 0;
  for (auto g = groups_.begin(); g != groups_.end(); ++g) {
    if (g->userId != userId) continue;
    if (seen++ == index) {
      at = g;
      break;
    }
  }
  groups_.insert(at, moved);
  return true;
}

bool Model::RenamePad(int64_t userId, int64_t padId, const std::string& name) {
  std::lock_guard lock(mutex_);
  auto it = pads_.find(padId);
  // Another user's pad is answered like a missing one.
  if (it == pads_.end() || it->second.userId != userId) return false;
  it->second.padName = name;
  return true;
}

int Model::MovePads(int64_t userId, const std::vector<int64_t>& padIds, int64_t groupId) {
  std::lock_guard lock(mutex_);
  if (std::none_of(groups_.begin(), groups_.end(),
                   [&](const Group& g) { return g.userId == userId && g.groupId == groupId; }))
    return -1;
  int moved = 0;
  for (int64_t id : padIds) {
    auto it = pads_.find(id);
    // Unknown pads and those of other users are skipped and not counted, so 0 means nothing moved
    // while -1 means no such group.
    if (it == pads_.end() || it->second.userId != userId) continue;
    it->second.groupId = groupId;
    ++moved;
  }
  return moved;
}

}  // namespace zu::demo
