// The group tree of the device area: one node per group with its header
// (name, count, expand and check-all options, the rename editor), selected by
// a click, renamed in place and reordered by dragging a header.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "PadStore/pad_info.h"
#include "duilib/UIlib.h"

class CTreeListUI;
class CListItemExUI;

// What the tree asks of the device area.
class GroupTreeOwner {
 public:
  virtual ~GroupTreeOwner() = default;
  virtual void OnGroupClicked(CTreeListUI* node) = 0;
  // Check or uncheck all pads of a group; false when the limit stopped it.
  virtual bool OnGroupCheckAll(CTreeListUI* node, bool checked) = 0;
  virtual void OnGroupRenamed(CTreeListUI* node, const std::string& name, const std::string& oldName) = 0;
  virtual void OnGroupMoved(CTreeListUI* node, int index, int oldIndex) = 0;
  // The node was expanded (its pad rows are to be filled) or collapsed.
  virtual void OnGroupExpanded(CTreeListUI* node, bool expanded) = 0;
};

class CListHeaderExUI : public DuiLib::CHorizontalLayoutUI {
 public:
  explicit CListHeaderExUI(CTreeListUI* tree) : tree_(tree) {}
  LPCTSTR GetClass() const override { return L"ListHeaderExUI"; }
  void DoEvent(DuiLib::TEventUI& event) override;

 private:
  CTreeListUI* tree_;
};

class CTreeListUI : public DuiLib::CVerticalLayoutUI {
 public:
  static constexpr int kHeaderHeight = 48;
  static constexpr int kDragThreshold = 5;

  CTreeListUI(DuiLib::CPaintManagerUI* pm, GroupTreeOwner* owner);
  LPCTSTR GetClass() const override { return L"TreeListUI"; }

  // Builds the header from the skin for a group record.
  bool CreateHeader(const PadGroupInfo& group);
  int64_t GroupId() const { return groupId_; }
  // The group a new node became once the service created it.
  void SetGroup(const PadGroupInfo& group);
  std::string GroupName() const { return name_; }
  void SetGroupName(const std::string& name);
  void SetPadCount(int count);
  int PadCount() const { return padCount_; }
  bool IsSelectedHeader() const { return selected_; }
  void SetSelectedHeader(bool selected);
  // A click on the header highlights every pad row of the group, or takes every highlight away.
  void HighlightRows(bool highlighted);
  // A row's own click changed its highlight.
  void RowHighlightChanged();
  int HighlightedCount() const { return highlightedRows_; }
  // Sets the check-all box without asking the owner.
  void SetCheckAll(bool checked);
  // The check-all box for checked of total pads: checked when all are, half-checked when some are.
  void ShowCheckState(int checked, int total);
  CListHeaderExUI* Header() const { return header_; }

  void OpenRename();
  void CommitRename();

  // Expanding shows the group's pad rows under the header; the choice is kept per group across reloads.
  void Expand(bool expanded);
  bool IsExpanded() const { return expanded_; }
  static bool RememberedExpanded(int64_t groupId);
  // A group to open when its node is next built (the open groups of the last close).
  static void RememberExpanded(int64_t groupId);
  // Replaces the pad rows (only an expanded node holds rows).
  void ShowPads(const std::vector<PadInfo>& pads, int64_t serverTimeMs);
  int RowCount() const { return GetCount() - 1; }
  CListItemExUI* RowAt(int index) const;

  // Header mouse events: press, move and release of a possible drag.
  void PressAt(POINT pt);
  void MoveTo(POINT pt);
  // True when the release ended a drag (the header does not count it as a click).
  bool ReleaseAt(POINT pt);
  bool Dragging() const { return dragging_; }
  bool DragShown() const { return dragShown_; }

 private:
  bool OnOptionNotify(void* param);
  bool OnEditNotify(void* param);
  // Index in the tree container of the node under a point; -1 when none.
  int NodeIndexAt(POINT pt) const;
  DuiLib::CControlUI* Sub(LPCTSTR name) const;

  DuiLib::CPaintManagerUI* pm_;
  GroupTreeOwner* owner_;
  CListHeaderExUI* header_ = nullptr;
  int64_t groupId_ = -1;
  std::string name_;
  int padCount_ = 0;
  bool selected_ = false;
  int highlightedRows_ = 0;
  bool expanded_ = false;
  bool suppress_ = false;
  bool dragging_ = false;
  bool dragShown_ = false;
  POINT pressed_{};
};
