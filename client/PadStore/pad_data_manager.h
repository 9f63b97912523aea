// Process-wide store of the signed-in user's groups, pads, pad templates and
// copy marks. Every operation holds the one mutex for its whole run and hands
// out copies.
#pragma once

#include <cstdint>
#include <list>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "Util/singleton.h"
#include "PadStore/pad_info.h"

class PadDataManager : public tovk::heap_singleton<PadDataManager> {
 public:
  static PadDataManager* Instance() { return tovk::heap_singleton<PadDataManager>::Instance(); }

  int AddPad(int64_t groupId, const PadInfo& pad);
  void Clear();
  void AddGroup(const PadGroupInfo& group);
  void ClearGroups();
  void AddFullGroup(const PadGroupInfo& group);
  void ClearFullGroups();
  void GetGroups(std::vector<PadGroupInfo>& out);
  void GetFullGroups(std::vector<PadGroupInfo>& out);
  int64_t GetFullGroupPadTotal();
  int GetGroupPadCount(int64_t groupId);
  int GetGroupPads(std::vector<PadInfo>& out, int64_t groupId);
  int GetGroupSize(int64_t groupId);
  int GetPadCount();
  int GetPadByCode(PadInfo& out, const std::string& padCode);
  int GetPadById(PadInfo& out, int64_t padId);
  // pad id -> {pad id, group id} of the pads to poll.
  int CollectPadIds(std::map<int64_t, std::pair<int64_t, int64_t>>& out, const std::set<int64_t>& priority);
  void GetUnconnectedPadIds(std::vector<int64_t>& out);
  void SetConnectLoaded(int64_t padId, bool value);
  void SetPreviewLoaded(int64_t padId, bool value);
  void SetPreviewState(const std::string& padCode, int value);
  void SetRebootStatus(int64_t padId, int value);
  void SetTaskStatus(int64_t padId, int value);
  // A status answer: false when no held pad has that id.
  bool UpdatePadStatus(int64_t padId, const PadStatus& status);
  void UpdatePadExpiry(int64_t padId, int64_t expireTime, int64_t grantExpireTime);
  int UpdatePadName(int64_t groupId, int64_t padId, const std::string& name);
  int RenameGroup(int64_t groupId, const std::string& name);
  // 0 name descending, 1 name ascending, 2 effective expiry ascending,
  // 3 effective expiry descending, 4 unchanged.
  void SortGroupPads(int64_t groupId, int sortKind);
  // Moves a group of the group list to an index (clamped); false when absent.
  bool MoveGroup(int64_t groupId, int index);
  int MergeGroupInto(int64_t fromGroupId, int64_t toGroupId);
  // Keyed by the whole pad id: two pads never share a mark.
  void SetCopyMark(int64_t padId, const PadCopyMark& mark);
  void ClearCopyMark(int64_t padId);
  // Takes ownership.
  void AddTemplate(PadTemplateInfo* record);
  void ClearTemplates();
  void GetTemplates(std::vector<PadTemplateInfo*>& out);
  // Copies taken under the store's lock (a reply may replace the list meanwhile).
  void CopyTemplates(std::vector<PadTemplateInfo>& out);
  PadTemplateInfo* FindTemplate(int32_t templateId);

 private:
  friend class tovk::heap_singleton<PadDataManager>;
  PadDataManager() = default;
  ~PadDataManager();
  PadInfo* FindByIdLocked(int64_t padId);

  std::mutex mutex_;
  std::vector<PadGroupInfo> groups_;
  std::vector<PadGroupInfo> fullGroups_;
  std::map<int64_t, std::vector<PadInfo>> padsByGroup_;
  std::list<PadTemplateInfo*> templates_;
  std::map<int64_t, PadCopyMark> copyMarks_;
};
