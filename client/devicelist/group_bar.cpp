#include "devicelist/group_bar.h"

#include <algorithm>
#include <cwchar>

#include "Log/yx_log.h"
#include "MsgBox/MsgBox.h"
#include "RequestRecord/operation_data.h"
#include "NetCore/request_adapter.h"
#include "Util/message_window.h"
#include "Util/report.h"
#include "Util/text_convert.h"
#include "devicelist/device_area_host.h"
#include "devicelist/device_texts.h"
#include "devicelist/pad_center_req_adapter.h"
#include "devicelist/pad_row.h"
#include "devicelist/pad_selection.h"
#include "devicelist/play_checks.h"
#include "PadStore/pad_data_manager.h"
#include "devicelist/tree_row.h"
#include "duilib/Window/UIMenu.h"

using namespace DuiLib;

GroupBar::~GroupBar() { *alive_ = false; }

void GroupBar::Attach(CControlUI* root) {
  if (CPaintManagerUI* pm = host_.PaintManager())
    groups_ = dynamic_cast<CVerticalLayoutUI*>(pm->FindSubControlByName(root, L"vlay_group"));
}

void GroupBar::Rebuild(const std::vector<PadGroupInfo>& groups, bool searching, int64_t currentGroup) {
  nodes_.clear();
  if (groups_) groups_->RemoveAll();
  for (const auto& g : groups) {
    if (searching && g.padCount < 1) continue;
    auto* node = new CTreeListUI(host_.PaintManager(), this);
    if (!groups_ || !groups_->Add(node) || !node->CreateHeader(g)) continue;
    nodes_[g.groupId] = node;
    if (currentGroup == g.groupId) node->SetSelectedHeader(true);
    if (CTreeListUI::RememberedExpanded(g.groupId)) node->Expand(true);
  }
}

CTreeListUI* GroupBar::Node(int64_t groupId) const {
  auto it = nodes_.find(groupId);
  return it == nodes_.end() ? nullptr : it->second;
}

void GroupBar::SelectHeader(int64_t groupId) {
  for (auto& [id, node] : nodes_) node->SetSelectedHeader(id == groupId);
}

bool GroupBar::ClickHeader(CControlUI* control) {
  auto* header = dynamic_cast<CListHeaderExUI*>(control);
  if (!header) return false;
  for (auto& [id, node] : nodes_)
    if (node->Header() == header) {
      OnGroupClicked(node);
      return true;
    }
  return false;
}

void GroupBar::ScrollToGroup(int64_t groupId) {
  CTreeListUI* target = Node(groupId);
  if (!groups_ || !target) return;
  int above = 0;
  for (int i = 0; i < groups_->GetCount(); ++i) {
    CControlUI* item = groups_->GetItemAt(i);
    if (item == target) break;
    auto* node = dynamic_cast<CTreeListUI*>(item);
    if (node && Node(node->GroupId()) == node)
      above += node->GetPos().bottom - node->GetPos().top + groups_->GetChildPadding();
  }
  YXLOG_I("scroll to group %lld: %d", static_cast<long long>(groupId), above);
  groups_->SetScrollPos(SIZE{groups_->GetScrollPos().cx, above});
}

void GroupBar::FillExpanded() {
  for (auto& [id, node] : nodes_)
    if (node->IsExpanded()) FillRows(node);
}

void GroupBar::FillRows(CTreeListUI* node) {
  std::vector<PadInfo> pads;
  PadDataManager::Instance()->GetGroupPads(pads, node->GroupId());
  node->ShowPads(pads, devlist::ServerTimeMs());
  const auto& set = devlist::CheckedPads::Instance();
  for (int i = 0; i < node->RowCount(); ++i)
    if (CListItemExUI* row = node->RowAt(i)) row->SetChecked(set.IsChecked(row->PadId()));
}

void GroupBar::RefreshChecks() {
  const auto& set = devlist::CheckedPads::Instance();
  for (auto& [id, node] : nodes_) {
    std::vector<PadInfo> pads;
    PadDataManager::Instance()->GetGroupPads(pads, id);
    const auto checked =
        std::count_if(pads.begin(), pads.end(), [&](const PadInfo& p) { return set.IsChecked(p.padId); });
    node->ShowCheckState(static_cast<int>(checked), static_cast<int>(pads.size()));
    for (int i = 0; i < node->RowCount(); ++i)
      if (CListItemExUI* row = node->RowAt(i)) row->SetChecked(set.IsChecked(row->PadId()));
  }
}

void GroupBar::RefillPad(const PadInfo& pad, int64_t serverTimeMs) {
  if (CTreeListUI* node = Node(pad.groupId))
    for (int i = 0; i < node->RowCount(); ++i)
      if (CListItemExUI* row = node->RowAt(i); row && row->PadId() == pad.padId) row->Fill(pad, serverTimeMs);
}

void GroupBar::MarkOnline(const std::string& padCode) {
  CPaintManagerUI* pm = host_.PaintManager();
  if (!pm) return;
  for (auto& [id, node] : nodes_)
    for (int i = 0; i < node->RowCount(); ++i)
      if (CListItemExUI* row = node->RowAt(i); row && row->PadCode() == padCode)
        if (CControlUI* state = pm->FindSubControlByName(row, L"lab_state")) {
          // A tree row's state is a coloured dot: the running colour, the word as its tip.
          state->SetText(L"在线");
          state->SetToolTip(L"在线");
          state->SetBkColor(0xFF00B42A);
        }
}

void GroupBar::AddGroup() {
  if (!groups_) return;
  util::Report::Instance()->ReportStatInfo("usrmenu_addgroup_click", "");
  const int64_t pendingId = -2 - nextNewGroup_++;
  auto* node = new CTreeListUI(host_.PaintManager(), this);
  if (!groups_->Add(node)) return;
  nodes_[pendingId] = node;
  node->CreateHeader(PadGroupInfo{pendingId, "", 0});  // an empty name opens the editor
}

void GroupBar::Remove(int64_t groupId) {
  CTreeListUI* node = Node(groupId);
  if (!node) return;
  nodes_.erase(groupId);
  if (groups_) groups_->Remove(node);
}

void GroupBar::OnCreated(OPERATION_DATA* r) {
  const int64_t pendingId = r->ctx[1];
  CTreeListUI* node = Node(pendingId);
  if (r->resultCode != 0) {
    Remove(pendingId);
    host_.Box(::Utf8ToWide(r->message));
    return;
  }
  const PadGroupInfo group{r->ctx[0], r->ctxText[0], 0};
  PadDataManager::Instance()->AddGroup(group);
  PadDataManager::Instance()->AddFullGroup(group);
  if (!node) return;
  nodes_.erase(pendingId);
  node->SetGroup(group);
  nodes_[group.groupId] = node;
}

void GroupBar::OnRenameReply(OPERATION_DATA* r) {
  CTreeListUI* node = Node(r->ctx[0]);
  if (r->resultCode != 0) {
    if (node) node->SetGroupName(r->ctxText[1]);
    host_.Box(::Utf8ToWide(r->message));
    return;
  }
  PadDataManager::Instance()->RenameGroup(r->ctx[0], r->ctxText[0]);
  if (node) node->SetGroupName(r->ctxText[0]);
  host_.Tip(devlist::Text("id_text_modify_success"), 2);
}

void GroupBar::OnReorderReply(OPERATION_DATA* r) {
  host_.ShowLoading(false);
  CTreeListUI* node = Node(r->ctx[0]);
  if (r->resultCode != 0) {
    const int back = static_cast<int>(r->ctx[1]);
    if (node && groups_ && back >= 0 && back < groups_->GetCount()) groups_->SetItemIndex(node, back);
    host_.Box(::Utf8ToWide(r->message));
    return;
  }
  if (node && groups_) PadDataManager::Instance()->MoveGroup(r->ctx[0], groups_->GetItemIndex(node));
  util::Report::Instance()->ReportStatInfo("padgrouparea_group_click", "");
  host_.Tip(devlist::Text("id_text_move_dev_succ"), 2);
}

// ---- group menu ----

bool GroupBar::OpenMenu(CControlUI* control) {
  auto* header = dynamic_cast<CListHeaderExUI*>(control);
  if (!header) return false;
  // Groups not created yet (negative ids) and the default group (0) have no menu.
  LPCTSTR attr = header->GetCustomAttribute(L"groupId");
  const int64_t groupId = attr ? std::wcstoll(attr, nullptr, 10) : 0;
  if (groupId <= 0) return true;
  menuGroup_ = groupId;
  CPaintManagerUI* pm = host_.PaintManager();
  POINT at{};
  ::GetCursorPos(&at);
  CMenuWnd* menu = CMenuWnd::CreateMenu(nullptr, L"Group/GroupMenu.xml", at, pm);
  if (menu && menu->GetHWND()) {
    CDPI* dpi = pm ? pm->GetDPIObj() : nullptr;
    auto scale = [dpi](int v) { return dpi ? dpi->Scale(v) : v; };
    // The cursor is in screen pixels already: only the offset and the size follow the scale.
    ::MoveWindow(menu->GetHWND(), at.x - scale(10), at.y - scale(10), scale(170), scale(120), TRUE);
  }
  return true;
}

bool GroupBar::OnMenuCommand(const std::wstring& command) {
  if (command == L"rename") {
    util::Report::Instance()->ReportStatInfo("usrmenu_edit_click", "");
    if (CTreeListUI* node = Node(menuGroup_)) node->OpenRename();
    return true;
  }
  if (command != L"del_group") return false;
  if (!Node(menuGroup_) || !devlist::PlaysEnded(host_.Window())) return true;
  util::Report::Instance()->ReportStatInfo("rmgroupdialog_show", "");
  MsgBoxParams params;
  params.parent = host_.Window();
  params.title = devlist::Text("id_text_delete_group");
  params.text = devlist::Text("id_text_confirm_delete_this_group");
  params.kind = 4;
  params.width = 300;
  params.height = 180;
  if (!ShowMsgBox(params)) return true;
  util::Report::Instance()->ReportStatInfo("rmgroupdialog_confirm_click", "");
  RequestAdapter::ReqDeleteGroup(host_.Window(), menuGroup_);
  return true;
}

bool GroupBar::OnDeleteReply(OPERATION_DATA* r) {
  if (r->resultCode != 0) {
    host_.Tip(::Utf8ToWide(r->message), 2);
    return false;
  }
  Remove(r->ctx[0]);
  host_.Tip(devlist::Text("id_text_successfully_delete_group"), 2);
  return true;
}

// ---- GroupTreeOwner ----

void GroupBar::OnGroupClicked(CTreeListUI* node) { host_.ShowGroup(node->IsSelectedHeader() ? node->GroupId() : -1); }

bool GroupBar::OnGroupCheckAll(CTreeListUI* node, bool checked) {
  std::vector<PadInfo> pads;
  PadDataManager::Instance()->GetGroupPads(pads, node->GroupId());
  bool complete = true;
  for (const auto& pad : pads) {
    if (!host_.CheckPad(pad.padId, pad.groupId, checked)) {
      host_.Tip(devlist::CheckLimitText(), 2);
      complete = false;
      break;
    }
  }
  host_.Redraw(true);
  return complete;
}

void GroupBar::OnGroupRenamed(CTreeListUI* node, const std::string& name, const std::string& oldName) {
  if (node->GroupId() < -1 && name.empty()) {
    // Removed after the editor's notification has run, since the editor belongs to the node.
    const int64_t pendingId = node->GroupId();
    std::weak_ptr<bool> alive = alive_;
    CMessageWindow::Instance()->PostTask(host_.Window(), [this, alive, pendingId] {
      auto live = alive.lock();
      if (live && *live) Remove(pendingId);
    });
    return;
  }
  if (node->GroupId() < -1) {
    PadCenterReqAdpater::ReqCreateGroup(host_.Window(), name, oldName, static_cast<int32_t>(node->GroupId()),
                                        static_cast<int32_t>(node->GroupId() >> 32));
    return;
  }
  PadCenterReqAdpater::ReqUpdateGroup(host_.Window(), node->GroupId(), name, oldName);
}

void GroupBar::OnGroupMoved(CTreeListUI* node, int index, int oldIndex) {
  host_.ShowLoading(true);
  PadCenterReqAdpater::ReqGroupReorder(host_.Window(), node->GroupId(), index, oldIndex);
}

void GroupBar::OnGroupExpanded(CTreeListUI* node, bool expanded) {
  if (expanded) FillRows(node);
}
