// The device area's group bar ("vlay_group"): one tree node per group, the
// pad rows of the expanded ones, and the group requests (create, rename,
// reorder) with their replies.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "devicelist/group_tree.h"

struct OPERATION_DATA;
class DeviceAreaHost;

class GroupBar : public GroupTreeOwner {
 public:
  explicit GroupBar(DeviceAreaHost& host) : host_(host) {}
  ~GroupBar() override;
  void Attach(DuiLib::CControlUI* root);
  DuiLib::CVerticalLayoutUI* Container() const { return groups_; }

  // The nodes of a group list; in a search (searching) groups without a found pad are left out.
  void Rebuild(const std::vector<PadGroupInfo>& groups, bool searching, int64_t currentGroup);
  CTreeListUI* Node(int64_t groupId) const;
  const std::map<int64_t, CTreeListUI*>& Nodes() const { return nodes_; }
  // Selects the header of a group (none for -1).
  void SelectHeader(int64_t groupId);
  // A click on a header; false when the control is no header of the bar.
  bool ClickHeader(DuiLib::CControlUI* control);
  // Rows of every expanded node filled again from the store.
  void FillExpanded();
  // Scrolls the tree so that the group's node is at its top (the nodes above it with their spacing).
  void ScrollToGroup(int64_t groupId);
  void FillRows(CTreeListUI* node);
  // The check-all boxes and row boxes after the selection changed.
  void RefreshChecks();
  // A pad's tree row filled again after its state changed.
  void RefillPad(const PadInfo& pad, int64_t serverTimeMs);
  // The state text "在线" on a pad's rows in every group.
  void MarkOnline(const std::string& padCode);

  // A new group: its node opens with the name editor; the name sends the create request.
  void AddGroup();
  void OnCreated(OPERATION_DATA* r);
  void OnRenameReply(OPERATION_DATA* r);
  void OnReorderReply(OPERATION_DATA* r);
  // The group menu ("Group/GroupMenu.xml") of a header at the cursor; false when the control is no header.
  bool OpenMenu(DuiLib::CControlUI* control);
  int64_t MenuGroup() const { return menuGroup_; }
  // A command of the group menu ("rename", "del_group"); false for any other command.
  bool OnMenuCommand(const std::wstring& command);
  // True when the group is gone: its node is removed and the user told.
  bool OnDeleteReply(OPERATION_DATA* r);

  // GroupTreeOwner
  void OnGroupClicked(CTreeListUI* node) override;
  bool OnGroupCheckAll(CTreeListUI* node, bool checked) override;
  void OnGroupRenamed(CTreeListUI* node, const std::string& name, const std::string& oldName) override;
  void OnGroupMoved(CTreeListUI* node, int index, int oldIndex) override;
  void OnGroupExpanded(CTreeListUI* node, bool expanded) override;

 private:
  void Remove(int64_t groupId);

  DeviceAreaHost& host_;
  DuiLib::CVerticalLayoutUI* groups_ = nullptr;
  std::map<int64_t, CTreeListUI*> nodes_;
  int32_t nextNewGroup_ = 0;
  int64_t menuGroup_ =
      0;  // the group whose menu was opened last  // ids of nodes whose group is not created yet: -2, -3, ...
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};
