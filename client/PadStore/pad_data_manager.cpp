/*
 * Keeps the client's pads in memory, sorted into groups by id, together with two group lists, copy
 * marks and owned template records. One mutex guards all of it: the public methods take it
 * themselves, so none may call another while holding it. Most readers fill a copy for the caller,
 * whereas the template lookups hand out the stored pointers. The pad count in a group's list entry
 * is a recorded number, separate from the pads actually held, and adding pads does not change it.
 */
#include "PadStore/pad_data_manager.h"

#include <algorithm>
#include <cstring>

// The template records are raw pointers owned by the store, so they need an explicit delete.
PadDataManager::~PadDataManager() { ClearTemplates(); }

// The caller must hold mutex_ and may use the pointer only while it does, since an insertion can
// move the pads of a group. All groups are scanned, and an unknown id gives null.
PadInfo* PadDataManager::FindByIdLocked(int64_t padId) {
  for (auto& [gid, pads] : padsByGroup_) {
    for (auto& p : pads) {
      if (p.padId == padId) return &p;
    }
  }
  return nullptr;
}

int PadDataManager::AddPad(int64_t groupId, const PadInfo& pad) {
  std::lock_guard<std::mutex> g(mutex_);
  auto it = padsByGroup_.find(groupId);
  if (it == padsByGroup_.end()) {
    padsByGroup_[groupId].push_back(pad);
    return 0;
  }
  auto& pads = it->second;
  for (auto& p : pads) {
    // A pad already in the group is overwritten in place, so adding it again makes no second
    // entry.
    if (p.padId == pad.padId) {
      p = pad;
      return 0;
    }
  }
  // A new pad goes to its place by name, in front of pads with an equal name. With A and C
  // present, B lands at index 1.
  auto pos = std::lower_bound(pads.begin(), pads.end(), pad,
                              [](const PadInfo& a, const PadInfo& b) { return PadNameLess(a.padName, b.padName); });
  pads.insert(pos, pad);
  return 0;
}

// Group lists and templates stay. The copy marks go with the pads they refer to.
void PadDataManager::Clear() {
  std::lock_guard<std::mutex> g(mutex_);
  padsByGroup_.clear();
  copyMarks_.clear();
}

void PadDataManager::AddGroup(const PadGroupInfo& group) {
  std::lock_guard<std::mutex> g(mutex_);
  groups_.push_back(group);
}

void PadDataManager::ClearGroups() {
  std::lock_guard<std::mutex> g(mutex_);
  groups_.clear();
}

void PadDataManager::AddFullGroup(const PadGroupInfo& group) {
  std::lock_guard<std::mutex> g(mutex_);
  fullGroups_.push_back(group);
}

void PadDataManager::ClearFullGroups() {
  std::lock_guard<std::mutex> g(mutex_);
  fullGroups_.clear();
}

void PadDataManager::GetGroups(std::vector<PadGroupInfo>& out) {
  std::lock_guard<std::mutex> g(mutex_);
  out = groups_;
}

void PadDataManager::GetFullGroups(std::vector<PadGroupInfo>& out) {
  std::lock_guard<std::mutex> g(mutex_);
  out = fullGroups_;
}

// Adds up the recorded counts of the full list, not the pads held.
int64_t PadDataManager::GetFullGroupPadTotal() {
  std::lock_guard<std::mutex> g(mutex_);
  int64_t total = 0;
  for (const auto& grp : fullGroups_) total += grp.padCount;
  return total;
}

// Gives the recorded count, which can differ from GetGroupSize, the number of pads held. An
// unknown group gives 0, just like an empty one.
int PadDataManager::GetGroupPadCount(int64_t groupId) {
  std::lock_guard<std::mutex> g(mutex_);
  for (const auto& grp : groups_) {
    if (grp.groupId == groupId) return grp.padCount;
  }
  return 0;
}

// The output is emptied first, so an unknown group leaves no old pads in it. The return value is 0
// either way and does not tell the two cases apart.
int PadDataManager::GetGroupPads(std::vector<PadInfo>& out, int64_t groupId) {
  std::lock_guard<std::mutex> g(mutex_);
  out.clear();
  auto it = padsByGroup_.find(groupId);
  if (it != padsByGroup_.end()) out = it->second;
  return 0;
}

// Uses find because operator[] would create an empty group for an unknown id.
int PadDataManager::GetGroupSize(int64_t groupId) {
  std::lock_guard<std::mutex> g(mutex_);
  auto it = padsByGroup_.find(groupId);
  return it == padsByGroup_.end() ? 0 : static_cast<int>(it->second.size());
}

int PadDataManager::GetPadCount() {
  std::lock_guard<std::mutex> g(mutex_);
  size_t n = 0;
  for (const auto& [gid, pads] : padsByGroup_) n += pads.size();
  return static_cast<int>(n);
}

int PadDataManager::GetPadByCode(PadInfo& out, const std::string& padCode) {
  // An empty code is refused, so it cannot match a pad stored without one. On -1 the output is
  // left as it was.
  if (padCode.empty()) return -1;
  std::lock_guard<std::mutex> g(mutex_);
  for (const auto& [gid, pads] : padsByGroup_) {
    for (const auto& p : pads) {
      if (p.padCode == padCode) {
        out = p;
        return 0;
      }
    }
  }
  return -1;
}

int PadDataManager::GetPadById(PadInfo& out, int64_t padId) {
  if (padId < 0) return -1;
  std::lock_guard<std::mutex> g(mutex_);
  PadInfo* p = FindByIdLocked(padId);
  if (!p) return -1;
  out = *p;
  return 0;
}

// Chooses the pads whose status is to be asked for, keyed by pad id with the id and group as
// value. An id in the priority set that the store does not hold is ignored.
int PadDataManager::CollectPadIds(std::map<int64_t, std::pair<int64_t, int64_t>>& out,
                                  const std::set<int64_t>& priority) {
  std::lock_guard<std::mutex> g(mutex_);
  out.clear();
  for (const auto& [gid, pads] : padsByGroup_) {
    for (const auto& p : pads) {
      bool wanted = priority.count(p.padId) > 0;
      if (!wanted) {
        // A copy mark keeps a pad out even if it needs a refresh. If pad 7 is marked, it is
        // collected only when the priority set contains 7.
        wanted = p.NeedsStatusRefresh() && p.padId >= 0 && copyMarks_.find(p.padId) == copyMarks_.end();
      }
      if (wanted) out[p.padId] = {p.padId, gid};
    }
  }
  return 0;
}

void PadDataManager::GetUnconnectedPadIds(std::vector<int64_t>& out) {
  std::lock_guard<std::mutex> g(mutex_);
  out.clear();
  for (const auto& [gid, pads] : padsByGroup_) {
    for (const auto& p : pads) {
      if (!p.connectLoaded) out.push_back(p.padId);
    }
  }
}

void PadDataManager::SetConnectLoaded(int64_t padId, bool value) {
  std::lock_guard<std::mutex> g(mutex_);
  // An id the store does not hold is passed over silently, as in the other setters by id.
  if (PadInfo* p = FindByIdLocked(padId)) p->connectLoaded = value;
}

void PadDataManager::SetPreviewLoaded(int64_t padId, bool value) {
  std::lock_guard<std::mutex> g(mutex_);
  if (PadInfo* p = FindByIdLocked(padId)) p->previewLoaded = value;
}

void PadDataManager::SetPreviewState(const std::string& padCode, int value) {
  std::lock_guard<std::mutex> g(mutex_);
  for (auto& [gid, pads] : padsByGroup_) {
    for (auto& p : pads) {
      if (p.padCode == padCode) {
        p.previewState = value;
        // This leaves only the current group, so a pad with the same code in a further group is
        // set too.
        break;
      }
    }
  }
}

void PadDataManager::SetRebootStatus(int64_t padId, int value) {
  std::lock_guard<std::mutex> g(mutex_);
  if (PadInfo* p = FindByIdLocked(padId)) p->rebootStatus = value;
}

void PadDataManager::SetTaskStatus(int64_t padId, int value) {
  // Values above 5 are dropped and the old status stays: 5 is stored, 6 is not. UpdatePadStatus
  // applies the same limit.
  if (value > 5) return;
  std::lock_guard<std::mutex> g(mutex_);
  if (PadInfo* p = FindByIdLocked(padId)) p->taskStatus = value;
}

void PadDataManager::UpdatePadExpiry(int64_t padId, int64_t expireTime, int64_t grantExpireTime) {
  std::lock_guard<std::mutex> g(mutex_);
  if (PadInfo* p = FindByIdLocked(padId)) {
    p->expireTime = expireTime;
    p->authExpireTime = grantExpireTime;
  }
}

int PadDataManager::UpdatePadName(int64_t groupId, int64_t padId, const std::string& name) {
  std::lock_guard<std::mutex> g(mutex_);
  auto it = padsByGroup_.find(groupId);
  if (it == padsByGroup_.end()) return -1;
  for (size_t i = 0; i < it->second.size(); ++i) {
    if (it->second[i].padId == padId) {
      it->second[i].padName = name;
      // Returns the pad's index within its group. The rename does not sort again, so the pad keeps
      // that position.
      return static_cast<int>(i);
    }
  }
  return -1;
}

int PadDataManager::RenameGroup(int64_t groupId, const std::string& name) {
  std::lock_guard<std::mutex> g(mutex_);
  int count = 0;
  for (auto& grp : groups_) {
    if (grp.groupId == groupId) {
      grp.groupName = name;
      count = grp.padCount;
      break;
    }
  }
  // The full list is searched only if the first gave no count, either because the group is not in
  // it or because its count is 0. The result is the recorded count of the renamed entry.
  if (count < 1) {
    for (auto& grp : fullGroups_) {
      if (grp.groupId == groupId) {
        grp.groupName = name;
        count = grp.padCount;
        break;
      }
    }
  }
  return count;
}

void PadDataManager::SortGroupPads(int64_t groupId, int sortKind) {
  std::lock_guard<std::mutex> g(mutex_);
  auto it = padsByGroup_.find(groupId);
  if (it == padsByGroup_.end()) return;
  auto& v = it->second;
  // Only kinds 0 to 3 are sorted, any other leaves the order alone. The sort is stable, so equal
  // pads keep their earlier order.
  if (sortKind < 0 || sortKind > 3) return;
  std::stable_sort(v.begin(), v.end(),
                   [sortKind](const PadInfo& a, const PadInfo& b) { return PadSortLess(sortKind, a, b); });
}

bool PadDataManager::UpdatePadStatus(int64_t padId, const PadStatus& status) {
  std::lock_guard<std::mutex> g(mutex_);
  PadInfo* p = FindByIdLocked(padId);
  if (!p) return false;
  p->faultStatus = status.faultStatus;
  p->maintStatus = status.maintStatus;
  // Out-of-range parts of a report are skipped one by one. With taskStatus 6 and padState 0, only
  // the fault and maintenance values change.
  if (status.taskStatus <= 5) p->taskStatus = status.taskStatus;
  if (status.padState > 0) p->padState = status.padState;
  return true;
}

bool PadDataManager::MoveGroup(int64_t groupId, int index) {
  std::lock_guard<std::mutex> g(mutex_);
  auto it = std::find_if(groups_.begin(), groups_.end(), [&](const PadGroupInfo& x) { return x.groupId == groupId; });
  if (it == groups_.end()) return false;
  // Copied first, because the erase destroys the entry.
  PadGroupInfo moved = *it;
  groups_.erase(it);
  // The index counts positions after the removal. Moving A to 2 in A, B, C, D leaves B, C, D and
  // then gives B, C, A, D. A negative index means the front, one too large the end.
  const size_t at = index < 0 ? 0 : std::min(static_cast<size_t>(index), groups_.size());
  groups_.insert(groups_.begin() + static_cast<long>(at), moved);
  return true;
}

int PadDataManager::MergeGroupInto(int64_t fromGroupId, int64_t toGroupId) {
  std::lock_guard<std::mutex> g(mutex_);
  int moved = 0;
  for (auto it = groups_.begin(); it != groups_.end(); ++it) {
    if (it->groupId == fromGroupId) {
      moved = it->padCount;
      groups_.erase(it);
      break;
    }
  }
  int newCount = 0;
  for (auto& grp : groups_) {
    if (grp.groupId == toGroupId) {
      // The recorded counts are added: 3 merged into 5 gives 8, which is returned. Without an
      // entry for the target the result is 0.
      grp.padCount += moved;
      newCount = grp.padCount;
      break;
    }
  }
  auto from = padsByGroup_.find(fromGroupId);
  auto& to = padsByGroup_[toGroupId];
  if (from != padsByGroup_.end() && fromGroupId != toGroupId) {
    for (auto& p : from->second) {
      // Each pad carries its group id, which has to follow the move.
      p.groupId = toGroupId;
      to.push_back(p);
    }
    padsByGroup_.erase(from);
  }
  // The moved pads were appended, so the name order must be restored. Being stable, the sort keeps
  // the target's own pads ahead of moved ones with the same name.
  std::stable_sort(to.begin(), to.end(),
                   [](const PadInfo& a, const PadInfo& b) { return PadNameLess(a.padName, b.padName); });
  return newCount;
}

// A mark holds the pad back from CollectPadIds until it is cleared. Negative pad ids or task
// numbers are ignored.
void PadDataManager::SetCopyMark(int64_t padId, const PadCopyMark& mark) {
  if (padId < 0 || mark.taskNumber < 0) return;
  std::lock_guard<std::mutex> g(mutex_);
  copyMarks_[padId] = mark;
}

void PadDataManager::ClearCopyMark(int64_t padId) {
  if (padId < 0) return;
  std::lock_guard<std::mutex> g(mutex_);
  copyMarks_.erase(padId);
}

// Ownership passes to the store with the call, so the caller must not delete the record or use it
// after a refusal.
void PadDataManager::AddTemplate(PadTemplateInfo* record) {
  if (!record) return;
  if (record->id < 0) {
    delete record;  // the store was handed ownership; never leak it
    return;
  }
  std::lock_guard<std::mutex> g(mutex_);
  templates_.push_back(record);
}

// Pointers obtained from GetTemplates or FindTemplate are invalid after this.
void PadDataManager::ClearTemplates() {
  std::lock_guard<std::mutex> g(mutex_);
  for (auto* t : templates_) delete t;
  templates_.clear();
}

void PadDataManager::GetTemplates(std::vector<PadTemplateInfo*>& out) {
  std::lock_guard<std::mutex> g(mutex_);
  out.clear();
  for (auto* t : templates_) {
    if (t) out.push_back(t);
  }
}

// Copies the records themselves, so the result stays usable after ClearTemplates.
void PadDataManager::CopyTemplates(std::vector<PadTemplateInfo>& out) {
  std::lock_guard<std::mutex> g(mutex_);
  out.clear();
  for (const auto* t : templates_)
    if (t) out.push_back(*t);
}

PadTemplateInfo* PadDataManager::FindTemplate(int32_t templateId) {
  if (templateId < 0) return nullptr;
  std::lock_guard<std::mutex> g(mutex_);
  for (auto* t : templates_) {
    if (t && t->id == templateId) return t;
  }
  return nullptr;
}
