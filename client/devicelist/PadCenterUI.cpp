#include "devicelist/PadCenterUI.h"

#include <algorithm>

#include "Log/yx_log.h"
#include "Util/window_messages.h"
#include "Module/WndBase/AnimationUI.h"
#include "MsgBox/MsgBox.h"
#include "MsgBox/MsgTip.h"
#include "RequestRecord/operation_data.h"
#include "RequestRecord/request_types.h"
#include "RequestRecord/window_hooks.h"
#include "NetCore/service_data_manage.h"
#include "SyncPlay/yun_play_manager.h"
#include "duilib/Window/UIMenu.h"
#include "Util/clipboard.h"
#include "Util/message_window.h"
#include "Util/report.h"
#include "Util/text_convert.h"
#include "devicelist/device_texts.h"
#include "devicelist/pad_center_messages.h"
#include "devicelist/pad_row.h"
#include "devicelist/play_hooks.h"
#include "devicelist/pad_selection.h"
#include "PadStore/pad_data_manager.h"
#include "devicelist/tree_row.h"
#include "devicelist/view_item_manager.h"

using namespace DuiLib;

namespace {

// The most rows one pad-list request asks for (the service's own limit).
constexpr int kMaxRowsPerRequest = 10000;

}  // namespace

PadCenterUI::PadCenterUI(CPaintManagerUI* pm, void* owner)
    : UControlBase(pm, owner, L"DeviceUI/PadCenterUI.xml"), pager_(this) {
  RegisterDeviceListControls();
  InitControl();
}

PadCenterUI::~PadCenterUI() {
  // The loader's threads call into this object: they end before any of it goes.
  ScreenShotAdapter::Stop();
  closing_ = true;
  *alive_ = false;
  // Group control ends with the area that switched it on, or the next area's plays would join a group.
  auto* group = YunPlayManager::Instance();
  if (syncMode_) {
    group->StopAsync();
    group->SetSyncMode(false);
    ViewItemManager::SetGroupControlMode(false);
  }
  // A group's stop thread calls the listener: it has ended before the area goes.
  group->SetListener(nullptr);
  group->WaitStopped();
  StopLivePreviews();
  PadRefreshThread::Instance().Detach(pollTarget_);
  devlist::ShownPadOrder::Instance().Set({});
  DropQueuedMessages();
  StopSearchAndViewBar();  // search, view bar
  if (templateMenu_ && templateMenu_->GetHWND() && ::IsWindow(templateMenu_->GetHWND())) {
    HWND menu = templateMenu_->GetHWND();
    templateMenu_.reset();
    ::DestroyWindow(menu);
  }
}

HWND PadCenterUI::Window() const { return pm_ ? pm_->GetPaintWindow() : nullptr; }

// The loader and the status poller have stopped: what they posted that the area will not read any more
// is freed here.
void PadCenterUI::DropQueuedMessages() {
  HWND window = Window();
  if (!window) return;
  MSG queued;
  for (UINT message : {kMsgPlayPad, kMsgProgressText, kMsgCheckChanged, kMsgPadOnline, kMsgPadStateChanged,
                       kMsgPreviewPicture, kMsgPreviewFailed})
    while (::PeekMessageW(&queued, window, message, message, PM_REMOVE))
      FreeMessageParams(queued.message, queued.wParam, queued.lParam);
}

void PadCenterUI::InitControl() {
  if (!pm_) return;
  tab_ = dynamic_cast<CTabLayoutUI*>(pm_->FindSubControlByName(this, L"tab_dev"));
  groups_ = dynamic_cast<CVerticalLayoutUI*>(pm_->FindSubControlByName(this, L"vlay_group"));
  list_ = dynamic_cast<CListUI*>(pm_->FindSubControlByName(this, L"vlay_dev_list"));
  selectAll_ = dynamic_cast<COptionUI*>(pm_->FindSubControlByName(this, L"opt_sel_all"));
  listPager_ = dynamic_cast<CContainerUI*>(pm_->FindSubControlByName(this, L"hlay_list_page"));
  pager_.Attach(dynamic_cast<CContainerUI*>(pm_->FindSubControlByName(this, L"hlay_view_page")), listPager_);
  rowSkinLoaded_ = rowBuilder_.Load(L"DeviceUI/ListDetailItemUI.xml");
  tiles_ = dynamic_cast<CTileLayoutUI*>(pm_->FindSubControlByName(this, L"tlay_dev_view"));
  tileSkinLoaded_ = tileBuilder_.Load(L"MainUI\\xml\\pad_item.xml");
  devlist::CheckedPads::Instance().Clear();
  sortType_ = 4;
  currentGroup_ = -1;
  InitSearchAndViewBar();  // search, view bar
  if (CControlUI* live = pm_->FindSubControlByName(this, L"opt_switch_image"))
    live->SetVisible(viewMode_ == PadCenterMenu::kTilesMode);
  ReloadGroups();
  pollTarget_ = Window();
  PadRefreshThread::Instance().Attach(pollTarget_);
  YunPlayManager::Instance()->SetListener(this);
}

void PadCenterUI::ReloadGroups() {
  firstLoad_ = true;
  reloadPending_ = loadedOnce_;
  ShowLoading(true);
  ReqGroupList(Window(), search_, 0);
}

void PadCenterUI::ShowLoading(bool show) {
  if (HWND w = Window()) PostMessageW(w, kMsgShowWaiting, show ? 1 : 0, 0);
}

void PadCenterUI::Tip(const std::wstring& text, int seconds) {
  if (pm_) ShowMsgTip(Window(), pm_->GetFont(4), text, seconds);
}

void PadCenterUI::Box(const std::wstring& text) {
  MsgBoxParams params;
  params.parent = Window();
  params.text = text;
  params.width = 300;
  params.height = 180;
  ShowMsgBox(params);
}

// ---- replies ----

void PadCenterUI::OperateServiceEvent(UINT msg, WPARAM wParam, LPARAM, bool& handled) {
  handled = true;
  auto* r = reinterpret_cast<OPERATION_DATA*>(wParam);
  // Lost sessions and maintenance are the main window's.
  if (msg != kMsgRequestResult || !r || r->resultCode == 120006 || r->resultCode == 1100006 || r->resultCode == -8888) {
    handled = false;
    return;
  }
  // A closing area still takes its own replies, which nobody else reads, so they are freed.
  const bool own = r->requestType == 10 || r->requestType == 12 || r->requestType == 59 || r->requestType == 63 ||
                   r->requestType == 191 || r->requestType == 45 || r->requestType == 61 || r->requestType == 67 ||
                   r->requestType == 60 ||  // move-to-group
                   r->requestType == kReqConnectInfo || r->requestType == kReqPadTemplateList;
  if (closing_) {
    handled = own;
    return;
  }
  switch (r->requestType) {
    case 10: OnPadList(r); return;
    case 12: OnGroupList(r); return;
    case 59: OnPadRenamed(r); return;
    case 63: OnGroupRenameReply(r); return;
    case 191: OnGroupReorderReply(r); return;
    case 45: OnRebootReply(r); return;
    case 61: OnGroupCreated(r); return;
    case 67: OnExchangeReply(r); return;
    case 60: OnMoveToGroupReply(r); return;  // move-to-group
    case kReqConnectInfo:
      // Pads whose connection information just came can stream now, and a play waiting for them can start.
      live_.clear();
      RefreshLivePreviews();
      OnPlayNodesAnswered(r->ctx[0]);
      return;
    case kReqPadTemplateList:
      // Only a list still open takes the fresh templates.
      if (templateMenu_ && templateMenu_->GetHWND() && ::IsWindowVisible(templateMenu_->GetHWND())) FillTemplateMenu();
      return;
    default: handled = false; return;
  }
}

void PadCenterUI::OnGroupList(OPERATION_DATA* r) {
  ShowLoading(false);
  if (r->resultCode != 0) {
    groupsFailure_ = L"刷新分组列表失败! " + ::Utf8ToWide(r->message);
    ChoosePage();
    Box(groupsFailure_);
    return;
  }
  groupsFailure_.clear();
  outstanding_ = 0;
  nodes_.clear();
  if (groups_) groups_->RemoveAll();
  std::vector<PadGroupInfo> groups;
  PadDataManager::Instance()->GetGroups(groups);
  if (searchMode_ == 0) {  // a search's groups are not the full list
    PadDataManager::Instance()->ClearFullGroups();
    for (const auto& g : groups) PadDataManager::Instance()->AddFullGroup(g);
  }
  for (const auto& g : groups) {
    if (searchMode_ != 0 && g.padCount < 1) continue;  // search: groups without a found pad are left out
    auto* node = new CTreeListUI(pm_, this);
    if (!groups_ || !groups_->Add(node) || !node->CreateHeader(g)) continue;
    nodes_[g.groupId] = node;
    if (currentGroup_ == g.groupId) node->SetSelectedHeader(true);
    if (CTreeListUI::RememberedExpanded(g.groupId)) node->Expand(true);
  }
  // The first page of all groups: every group's pads are asked for, a page each.
  for (const auto& g : groups)
    if (g.padCount > 0) RequestGroupPage(g.groupId, std::max(g.padCount, 1));
  if (outstanding_ == 0) {
    firstLoad_ = false;
    ShowLoading(false);
    Redraw(false);
    loadedOnce_ = true;
  }
  if (CControlUI* all = pm_->FindSubControlByName(this, L"btn_grp_view_all"))
    all->SetText(devlist::Text(searchMode_ == 0 ? "id_text_all_group" : "id_text_all_group_result").c_str());
  pager_.Reset();
}

void PadCenterUI::RequestGroupPage(int64_t groupId, int rows) {
  PadSearchRecord record = search_;
  record.groupId = groupId;
  record.page = 1;
  record.rows = std::min(rows, kMaxRowsPerRequest);
  ++outstanding_;
  if (ReqGroupPads(Window(), record, 0, 0) != 0) --outstanding_;
}

void PadCenterUI::OnPadList(OPERATION_DATA* r) {
  if (outstanding_ > 0) --outstanding_;
  const int64_t groupId = r->ctx[1];
  if (r->resultCode != 0) {
    if (CTreeListUI* node = GroupNode(groupId)) node->SetPadCount(0);
    Box(L"刷新设备列表失败! " + ::Utf8ToWide(r->message));
  }
  if (outstanding_ > 0) return;
  ShowLoading(false);
  firstLoad_ = false;
  for (auto& [id, node] : nodes_)
    if (node->IsExpanded()) FillTreeRows(node);
  Redraw(false);
  loadedOnce_ = true;
}

void PadCenterUI::FillTreeRows(CTreeListUI* node) {
  std::vector<PadInfo> pads;
  PadDataManager::Instance()->GetGroupPads(pads, node->GroupId());
  node->ShowPads(pads, devlist::ServerTimeMs());
  const auto& set = devlist::CheckedPads::Instance();
  for (int i = 0; i < node->RowCount(); ++i)
    if (CListItemExUI* row = node->RowAt(i)) row->SetChecked(set.IsChecked(row->PadId()));
}

void PadCenterUI::OnGroupExpanded(CTreeListUI* node, bool expanded) {
  if (expanded) FillTreeRows(node);
}

void PadCenterUI::OnPadRenamed(OPERATION_DATA* r) {
  const bool ok = r->resultCode == 0;
  util::Report::Instance()->ReportStatInfo("usrmenu_padrename_click", ok ? "Success" : "Fail");
  const int64_t padId = r->ctx[2];
  const int64_t groupId = r->ctx[1];
  CListContainerElementExUI* row = RowOfPad(padId);
  if (ok) {
    const std::string& name = r->ctxText[0];
    PadDataManager::Instance()->UpdatePadName(groupId, padId, name);
    for (auto& pad : display_)
      if (pad->padId == padId) pad->padName = name;
    if (row) row->SetName(name);
    if (ViewItemManager* tile = TileOfPad(padId)) tile->SetName(name);
    Tip(devlist::Text("id_text_modify_success"), 2);
    return;
  }
  if (row) row->SetName(W2U(row->CurrentName()));
  if (ViewItemManager* tile = TileOfPad(padId); tile && tile->Pad()) tile->SetName(tile->Pad()->padName);
  Box(::Utf8ToWide(r->message));
}

void PadCenterUI::OnGroupRenameReply(OPERATION_DATA* r) {
  CTreeListUI* node = GroupNode(r->ctx[0]);
  if (r->resultCode != 0) {
    if (node) node->SetGroupName(r->ctxText[1]);
    Box(::Utf8ToWide(r->message));
    return;
  }
  PadDataManager::Instance()->RenameGroup(r->ctx[0], r->ctxText[0]);
  if (node) node->SetGroupName(r->ctxText[0]);
  Tip(devlist::Text("id_text_modify_success"), 2);
}

void PadCenterUI::OnGroupReorderReply(OPERATION_DATA* r) {
  ShowLoading(false);
  CTreeListUI* node = GroupNode(r->ctx[0]);
  if (r->resultCode != 0) {
    const int back = static_cast<int>(r->ctx[1]);
    if (node && groups_ && back >= 0 && back < groups_->GetCount()) groups_->SetItemIndex(node, back);
    Box(::Utf8ToWide(r->message));
    return;
  }
  if (node && groups_) PadDataManager::Instance()->MoveGroup(r->ctx[0], groups_->GetItemIndex(node));
  util::Report::Instance()->ReportStatInfo("padgrouparea_group_click", "");
  Tip(devlist::Text("id_text_move_dev_succ"), 2);
}

void PadCenterUI::AddGroup() {
  if (!groups_) return;
  util::Report::Instance()->ReportStatInfo("usrmenu_addgroup_click", "");
  const int64_t pendingId = -2 - nextNewGroup_++;
  auto* node = new CTreeListUI(pm_, this);
  if (!groups_->Add(node)) return;
  nodes_[pendingId] = node;
  node->CreateHeader(PadGroupInfo{pendingId, "", 0});  // an empty name opens the editor
}

void PadCenterUI::OnGroupCreated(OPERATION_DATA* r) {
  const int64_t pendingId = r->ctx[1];
  CTreeListUI* node = GroupNode(pendingId);
  if (r->resultCode != 0) {
    if (node) {
      nodes_.erase(pendingId);
      if (groups_) groups_->Remove(node);
    }
    Box(::Utf8ToWide(r->message));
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

void PadCenterUI::OnRebootReply(OPERATION_DATA* r) {
  ShowLoading(false);
  const int64_t padId = static_cast<int64_t>(std::strtoll(r->GetParam("padIds").c_str(), nullptr, 10));
  if (r->resultCode != 0) {
    Box(::Utf8ToWide(r->message));
    return;
  }
  // The reboot is under way: the row says so and the poller follows the pad until it settles.
  PadInfo pad;
  if (PadDataManager::Instance()->GetPadById(pad, padId) != 0) return;
  PadDataManager::Instance()->SetTaskStatus(padId, 2);
  PadDataManager::Instance()->UpdatePadStatus(padId, PadStatus{pad.faultStatus, pad.maintStatus, 2, 2});
  if (CListContainerElementExUI* row = RowOfPad(padId)) row->SetTaskStatus(2);
  PadRefreshThread::Instance().AddPriorityPad(padId, pad.groupId);
}

void PadCenterUI::OnExchangeReply(OPERATION_DATA* r) {
  if (r->resultCode != 0) {
    Box(::Utf8ToWide(r->message));
    return;
  }
  Tip(devlist::Text("id_text_exchange_succ"), 2);
  ReloadGroups();
}

// ---- views ----

void PadCenterUI::ScheduleRedraw(bool keepDisplay) {
  std::weak_ptr<bool> alive = alive_;
  CMessageWindow::Instance()->PostDelayedTask(
      Window(), 20, reinterpret_cast<std::uintptr_t>(this) + (keepDisplay ? 1 : 0), [this, alive, keepDisplay] {
        auto live = alive.lock();
        if (live && *live) Redraw(keepDisplay);
      });
}

void PadCenterUI::Redraw(bool keepDisplay) {
  if (closing_) return;
  if (!keepDisplay) RebuildDisplay();
  PublishShownOrder();
  if (viewMode_ == PadCenterMenu::kListMode)
    FillListPage();
  else
    FillTiles();
  if (!syncMode_) {
    if (reloadPending_ && !firstLoad_) {
      // After a reload every shown pad's picture is asked again.
      reloadPending_ = false;
      std::map<int64_t, std::string> shown;
      for (const auto& pad : display_) shown[pad->padId] = pad->padCode;
      ReloadPads(shown);
    } else if (!keepDisplay) {
      SetShownPads(display_);  // a kept list is the loader's already
    }
  }
  if (livePreviews_) RefreshLivePreviews();
  if (syncStarted_) {
    ApplySyncMarks();
    RefreshInView();
  }
  ChoosePage();
  RefreshCheckState();
  NeedUpdate();
}

void PadCenterUI::RebuildDisplay() {
  display_.clear();
  std::vector<PadGroupInfo> groups;
  PadDataManager::Instance()->GetGroups(groups);
  std::vector<PadInfo> pads;
  for (const auto& g : groups) {
    if (currentGroup_ >= 0 && g.groupId != currentGroup_) continue;
    PadDataManager::Instance()->GetGroupPads(pads, g.groupId);
    for (auto& p : pads) display_.push_back(std::make_shared<PadInfo>(std::move(p)));
  }
  devlist::SortPads(display_, sortType_);
}

void PadCenterUI::PublishShownOrder() {
  std::vector<std::string> codes;
  codes.reserve(display_.size());
  for (const auto& pad : display_) codes.push_back(pad->padCode);
  devlist::ShownPadOrder::Instance().Set(std::move(codes));
}

void PadCenterUI::Sort(int sortType) {
  sortType_ = sortType;
  if (sortType == 4) return;
  devlist::SortPads(display_, sortType);
  ScheduleRedraw(true);
}

void PadCenterUI::FillListPage() {
  if (!list_ || closing_) return;
  if (PadDataManager::Instance()->GetPadCount() == 0) {
    list_->RemoveAll();
    if (listPager_) listPager_->SetVisible(false);
    return;
  }
  int first = 0, last = static_cast<int>(display_.size());
  if (listPaging_ == 1) {
    CDPI* dpi = pm_->GetDPIObj();
    const int rowHeight = dpi ? dpi->Scale(kRowHeight) : kRowHeight;
    const int pagerHeight = dpi ? dpi->Scale(kPagerHeight) : kPagerHeight;
    RECT pos = list_->GetPos();
    if (pos.bottom - pos.top <= 0) {
      pm_->UpdateLayout();
      pos = list_->GetPos();
    }
    const bool pagerShown = listPager_ && listPager_->IsVisible();
    const devlist::ListPage page =
        devlist::ComputeListPage(pos.bottom - pos.top, rowHeight, pagerHeight, last, pagerShown, pager_.ListPage());
    if (listPager_ && page.showPager != pagerShown) listPager_->SetVisible(page.showPager);
    pager_.SetListPageCount(page.pages);
    first = page.first;
    last = page.last;
  } else if (listPager_) {
    listPager_->SetVisible(false);
  }
  // Rows are kept and filled again; only the difference is built or removed.
  if (rowSkinLoaded_) devlist::FillPadRows(list_, rowBuilder_, display_, first, last, devlist::ServerTimeMs());
}

void PadCenterUI::ChoosePage() {
  if (!tab_) return;
  if (searchMode_ != 0) {  // search
    ChooseSearchPage();
    return;
  }
  if (PadDataManager::Instance()->GetFullGroupPadTotal() < 1 ||
      (display_.empty() && devlist::CheckedPads::Instance().Count() == 0)) {
    if (CControlUI* text = pm_->FindSubControlByName(this, L"lab_empty")) {
      if (emptyText_.empty()) emptyText_ = text->GetText().GetData();
      text->SetText(groupsFailure_.empty() ? emptyText_.c_str() : groupsFailure_.c_str());
    }
    tab_->SelectItem(kPageEmpty);
  } else
    tab_->SelectItem(viewMode_ == PadCenterMenu::kListMode ? kPageList : kPageTiles);  // view bar
  tab_->Invalidate();
}

int PadCenterUI::CurrentPage() const { return tab_ ? tab_->GetCurSel() : -1; }

CTreeListUI* PadCenterUI::GroupNode(int64_t groupId) const {
  auto it = nodes_.find(groupId);
  return it == nodes_.end() ? nullptr : it->second;
}

CListContainerElementExUI* PadCenterUI::RowOfPad(int64_t padId) const {
  if (!list_) return nullptr;
  for (int i = 0; i < list_->GetCount(); ++i) {
    auto* row = dynamic_cast<CListContainerElementExUI*>(list_->GetItemAt(i));
    if (row && row->PadId() == padId) return row;
  }
  return nullptr;
}

CListContainerElementExUI* PadCenterUI::RowOf(CControlUI* control) const {
  for (CControlUI* c = control; c; c = c->GetParent())
    if (auto* row = dynamic_cast<CListContainerElementExUI*>(c)) return row;
  return nullptr;
}

void PadCenterUI::ShowGroup(int64_t groupId) {
  currentGroup_ = groupId;
  for (auto& [id, node] : nodes_) node->SetSelectedHeader(id == groupId);
  pager_.Reset();
  ResetShown();
  Redraw(false);
}

// ---- checking ----

int PadCenterUI::CheckedCount() const { return devlist::CheckedPads::Instance().Count(); }

bool PadCenterUI::CheckPad(int64_t padId, int64_t groupId, bool checked) {
  auto& set = devlist::CheckedPads::Instance();
  if (!checked) {
    set.Uncheck(padId);
    return true;
  }
  return set.Check(padId, groupId);
}

void PadCenterUI::CheckAll(bool checked) {
  auto& set = devlist::CheckedPads::Instance();
  if (!checked) {
    util::Report::Instance()->ReportStatInfo("homemiddialog_cancel_click", "");
    set.Clear();
  } else {
    util::Report::Instance()->ReportStatInfo("homemiddialog_all_click", "");
    if (set.Full()) {
      Tip(devlist::CheckLimitText(), 2);
    } else {
      for (const auto& pad : display_) {
        if (!set.Check(pad->padId, pad->groupId)) {
          Tip(devlist::CheckLimitText(), 2);
          break;
        }
      }
    }
  }
  Redraw(true);
}

void PadCenterUI::InvertSelection() {
  auto& set = devlist::CheckedPads::Instance();
  std::vector<std::shared_ptr<PadInfo>> unchecked;
  for (const auto& pad : display_)
    if (!set.IsChecked(pad->padId)) unchecked.push_back(pad);
  set.Clear();
  for (const auto& pad : unchecked)
    if (!set.Check(pad->padId, pad->groupId)) break;
  Redraw(true);
}

void PadCenterUI::RefreshCheckState() {
  const auto& set = devlist::CheckedPads::Instance();
  if (selectAll_) {
    // Selected while everything shown is checked, or as much as the limit allows: the next click clears.
    const bool all =
        set.Full() || (!display_.empty() && std::all_of(display_.begin(), display_.end(),
                                                        [&](const auto& p) { return set.IsChecked(p->padId); }));
    if (selectAll_->IsSelected() != all) selectAll_->Selected(all, false);
  }
  for (auto& [id, node] : nodes_) {
    std::vector<PadInfo> pads;
    PadDataManager::Instance()->GetGroupPads(pads, id);
    node->SetCheckAll(!pads.empty() &&
                      std::all_of(pads.begin(), pads.end(), [&](const PadInfo& p) { return set.IsChecked(p.padId); }));
    for (int i = 0; i < node->RowCount(); ++i)
      if (CListItemExUI* row = node->RowAt(i)) row->SetChecked(set.IsChecked(row->PadId()));
  }
  if (CControlUI* count = pm_->FindSubControlByName(this, L"lab_sel_count"))
    count->SetText((L"已选 " + std::to_wstring(set.Count()) + L" 台").c_str());
}

void PadCenterUI::OnRowCheck(COptionUI* box) {
  int64_t padId = -1, groupId = -1;
  if (CListContainerElementExUI* row = RowOf(box)) {
    padId = row->PadId();
    groupId = row->GroupId();
  } else if (auto* treeRow = dynamic_cast<CListItemExUI*>(box->GetParent())) {
    padId = treeRow->PadId();
    groupId = treeRow->GroupId();
  }
  if (padId < 0) return;
  if (!CheckPad(padId, groupId, box->IsSelected())) {
    box->Selected(false, false);
    Tip(devlist::CheckLimitText(), 2);
  }
  Redraw(true);
}

// ---- group tree ----

void PadCenterUI::OnGroupClicked(CTreeListUI* node) { ShowGroup(node->IsSelectedHeader() ? node->GroupId() : -1); }

bool PadCenterUI::OnGroupCheckAll(CTreeListUI* node, bool checked) {
  std::vector<PadInfo> pads;
  PadDataManager::Instance()->GetGroupPads(pads, node->GroupId());
  bool complete = true;
  for (const auto& pad : pads) {
    if (!CheckPad(pad.padId, pad.groupId, checked)) {
      Tip(devlist::CheckLimitText(), 2);
      complete = false;
      break;
    }
  }
  Redraw(true);
  return complete;
}

void PadCenterUI::OnGroupRenamed(CTreeListUI* node, const std::string& name, const std::string& oldName) {
  if (node->GroupId() < -1 && name.empty()) {
    // Removed after the editor's notification has run, since the editor belongs to the node.
    const int64_t pendingId = node->GroupId();
    std::weak_ptr<bool> alive = alive_;
    CMessageWindow::Instance()->PostTask(Window(), [this, alive, pendingId] {
      auto live = alive.lock();
      CTreeListUI* gone = live && *live ? GroupNode(pendingId) : nullptr;
      if (!gone) return;
      nodes_.erase(pendingId);
      if (groups_) groups_->Remove(gone);
    });
    return;
  }
  if (node->GroupId() < -1) {
    ReqCreateGroup(Window(), name, oldName, static_cast<int32_t>(node->GroupId()),
                   static_cast<int32_t>(node->GroupId() >> 32));
    return;
  }
  ReqUpdateGroup(Window(), node->GroupId(), name, oldName);
}

void PadCenterUI::OnGroupMoved(CTreeListUI* node, int index, int oldIndex) {
  ShowLoading(true);
  ReqGroupReorder(Window(), node->GroupId(), index, oldIndex);
}

// ---- play ----

void PadCenterUI::PlayPad(int64_t padId) {
  PadInfo pad;
  const bool found = PadDataManager::Instance()->GetPadById(pad, padId) == 0;
  devlist::PlayContext context;
  context.syncMode = syncMode_;
  context.syncStarted = syncStarted_;
  context.checkedCount = CheckedCount();
  context.availableGiB = syncMode_ ? devlist::AvailableMemoryGiB() : 0;
  context.serverTimeMs = devlist::ServerTimeMs();
  switch (devlist::CheckPlay(found ? &pad : nullptr, context)) {
    case devlist::PlayVerdict::kBusy:
      if (HWND main = net::MainWindow()) PostMessageW(main, kMsgBusy, 0, 0);
      return;
    case devlist::PlayVerdict::kSyncNoneChecked: Tip(devlist::Text("id_text_must_sel_dev"), 2); return;
    case devlist::PlayVerdict::kNotFound:
      YXLOG(2, "error:not find pad padId:%lld", static_cast<long long>(padId));
      return;
    case devlist::PlayVerdict::kExpired: Box(devlist::Text("id_text_state_dev_Expired")); return;
    case devlist::PlayVerdict::kTooManyForMemory: {
      wchar_t text[256];
      swprintf(text, 256, devlist::Text("id_text_insufficient_memory").c_str(),
               devlist::SyncPlayLimit(context.availableGiB));
      Box(text);
      return;
    }
    case devlist::PlayVerdict::kPlay:
      // A pad plays through its connection record, a group through its pads' records: pads without one
      // are asked for them first, and the pad (or the group's master) plays with the answers.
      if (((syncMode_ && !syncStarted_) || !pad.connectLoaded) &&
          CServiceDataManage::Instance()->ReqPadConnectInfo(Window())) {
        playWaitingForNodes_ = pad;
        nodeAnswers_ = 0;
        return;
      }
      PlayGroupOrPad(pad);
      return;
  }
}

void PadCenterUI::OnPlayNodesAnswered(int64_t batches) {
  if (!playWaitingForNodes_) return;
  // The batches answer in any order: the pad plays once it (and in group control the group's pads) has
  // its record, or once every batch answered (a failed one leaves its pads without, and the play window
  // says so).
  ++nodeAnswers_;
  std::vector<int64_t> needed;
  if (syncMode_) needed = devlist::CheckedPads::Instance().Ids();
  needed.push_back(playWaitingForNodes_->padId);
  bool loaded = true;
  PadInfo member;
  for (int64_t id : needed)
    if (PadDataManager::Instance()->GetPadById(member, id) == 0 && !member.connectLoaded) loaded = false;
  if (!loaded && nodeAnswers_ < batches) return;
  const PadInfo pad = *playWaitingForNodes_;
  playWaitingForNodes_.reset();
  // The user may have left group control meanwhile; the pad then plays on its own.
  if (!closing_) PlayGroupOrPad(pad);
}

void PadCenterUI::PlayGroupOrPad(const PadInfo& pad) {
  if (devlist::HandPadToPlay(Window(), pad) && syncMode_) OnSyncPadPlayed(pad);
}

void PadCenterUI::ReNewalDev(const std::string& padCode) {
  if (PadsBusyForExchange()) return;
  bool keepIcons = false;
  if (!ConfirmReplacePhone(Window(), keepIcons)) return;
  PadInfo pad;
  if (PadDataManager::Instance()->GetPadByCode(pad, padCode) != 0) {
    YXLOG(2, "error:not find pad padCode:%s", padCode.c_str());
    return;
  }
  CListContainerElementExUI* row = RowOfPad(pad.padId);
  ReqExchangePad(Window(), padCode, keepIcons, row ? row->GetIndex() : -1, pad.padId);
}

// ---- per-device menu ----

void PadCenterUI::OpenPadMenu(int64_t padId, POINT client) {
  PadInfo pad;
  if (PadDataManager::Instance()->GetPadById(pad, padId) != 0) return;
  menuPad_ = padId;
  util::Report::Instance()->ReportStatInfo("cntxmenu_show", "");
  ::ClientToScreen(Window(), &client);
  CMenuWnd::CreateMenu(nullptr, L"DeviceUI/PopDevMenuUI.xml", client, pm_);
}

void PadCenterUI::OnMenuCommand(const std::wstring& command) {
  PadInfo pad;
  if (menuPad_ < 0 || PadDataManager::Instance()->GetPadById(pad, menuPad_) != 0) return;
  if (command == L"menu_play") {
    PlayPad(pad.padId);
  } else if (command == L"menu_rename") {
    if (CListContainerElementExUI* row = RowOfPad(pad.padId)) row->OpenEditor(false);
  } else if (command == L"menu_copy_code") {
    if (util::ClipBoard::Instance()->SetClipboardText(::Utf8ToWide(pad.padCode)))
      Tip(devlist::Text("id_text_copy_succ"), 2);
  } else if (command == L"menu_reboot") {
    MsgBoxParams params;
    params.parent = Window();
    params.text = devlist::Text("id_text_reboot_confirm");
    params.kind = 4;
    params.width = 300;
    params.height = 180;
    if (ShowMsgBox(params)) MakePadIdsParams(Window(), std::to_string(pad.padId), true);
  } else if (command == L"menu_renew") {
    ReNewalDev(pad.padCode);
  } else if (command == L"menu_move_group") {  // move-to-group
    OpenMoveToGroup(RowOfPad(pad.padId));
  } else if (command == L"menu_template") {
    POINT at{};
    ::GetCursorPos(&at);
    OpenTemplateMenu(at);
  }
}

// ---- events and messages ----

void PadCenterUI::OnNotify(TNotifyUI& msg) {
  if (!msg.pSender || closing_) return;
  if (viewMenu_ && viewMenu_->Notify(msg)) return;  // view bar
  if (OnTileNotify(msg)) return;
  const CDuiString name = msg.pSender->GetName();
  if (msg.sType == DUI_MSGTYPE_CLICK) {
    if (name == L"pad_Btn") {
      if (CListContainerElementExUI* row = RowOf(msg.pSender)) PlayPad(row->PadId());
    } else if (name == L"padName") {
      if (CListContainerElementExUI* row = RowOf(msg.pSender)) row->OpenEditor(false);
    } else if (name == L"btn_refresh" || name == L"btn_refresh_right") {
      util::Report::Instance()->ReportStatInfo(
          name == L"btn_refresh" ? "homemiddialog_refresh_click" : "homemiddialog_refresh_fold_click", "");
      ReloadGroups();
    } else if (name == L"opt_sync") {
      util::Report::Instance()->ReportStatInfo("homemiddialog_sync_click", "");
    } else if (name == L"opt_revert_sel") {
      util::Report::Instance()->ReportStatInfo("homemiddialog_revall_click", "");
      InvertSelection();
    } else if (name == L"btn_add_group") {
      AddGroup();
    } else if (name == L"btn_cls_search_empty" || name == L"btn_close_search_result") {  // search
      if (searchBoard_) searchBoard_->Leave();
    } else if (name == L"btn_grp_view_all") {
      util::Report::Instance()->ReportStatInfo("homemiddialog_allshow_click", "");
      ShowGroup(-1);
    } else if (auto* header = dynamic_cast<CListHeaderExUI*>(msg.pSender)) {
      for (auto& [id, node] : nodes_)
        if (node->Header() == header) OnGroupClicked(node);
    }
  } else if (msg.sType == DUI_MSGTYPE_SELECTCHANGED) {
    if (name == L"opt_sel_all" && msg.pSender == selectAll_) {
      CheckAll(selectAll_->IsSelected());
    } else if (name == L"checkbox_sel") {
      OnRowCheck(static_cast<COptionUI*>(msg.pSender));
    } else if (name == L"opt_sync") {
      SetSyncMode(static_cast<COptionUI*>(msg.pSender)->IsSelected());
    }
  } else if (msg.sType == DUI_MSGTYPE_HEADERCLICK) {
    if (name == L"header_name")
      Sort(sortType_ == 1 ? 0 : 1);
    else if (name == L"header_time")
      Sort(sortType_ == 2 ? 3 : 2);
    else if (name == L"header_system")
      Sort(sortType_ == 5 ? 6 : 5);
  } else if (msg.sType == L"treeitemdbclick") {
    if (auto* treeRow = dynamic_cast<CListItemExUI*>(msg.pSender)) PlayPad(treeRow->PadId());
  } else if (msg.sType == DUI_MSGTYPE_MENU) {
    if (CListContainerElementExUI* row = RowOf(msg.pSender)) OpenPadMenu(row->PadId(), msg.ptMouse);
  } else if (msg.sType == DUI_MSGTYPE_ITEMCLICK) {
    if (CListContainerElementExUI* row = RowOf(msg.pSender)) list_->SelectItem(row->GetIndex());
  }
}

void PadCenterUI::HandleMessage(UINT msg, WPARAM wParam, LPARAM lParam) {
  if (HandleTileMessage(msg, wParam, lParam)) return;
  switch (msg) {
    case kMsgPlayPad: {
      const std::string code = TakeMessageText(wParam);
      PadInfo pad;
      if (!closing_ && PadDataManager::Instance()->GetPadByCode(pad, code) == 0) PlayPad(pad.padId);
      return;
    }
    case kMsgProgressText:
      TakeMessageText(wParam);
      RefreshCheckState();
      return;
    case kMsgGroupShownAll:
    case kMsgRowHighlight: RefreshCheckState(); return;
    case kMsgReloadPadList:
      if (outstanding_ == 0) ReloadGroups();
      return;
    case kMsgCheckChanged:
      TakeMessageText(wParam);
      if (!firstLoad_) RefreshCheckState();
      return;
    case kMsgPadOnline: {
      const std::string code = TakeMessageText(static_cast<WPARAM>(lParam));
      if (!list_) return;
      for (int i = 0; i < list_->GetCount(); ++i) {
        auto* row = dynamic_cast<CListContainerElementExUI*>(list_->GetItemAt(i));
        if (!row || row->PadCode() != code) continue;
        if (CControlUI* state = pm_->FindSubControlByName(row, L"lab_state")) state->SetText(L"在线");
      }
      return;
    }
    case kMsgPadStateChanged: {
      // The status poller hands the pad id as a text; a play window of another process can hand only its number.
      std::string text;
      const int64_t padId = TakeOwnMessageText(static_cast<WPARAM>(lParam), &text)
                                ? std::strtoll(text.c_str(), nullptr, 10)
                                : static_cast<int64_t>(lParam);
      PadInfo pad;
      if (closing_ || padId <= 0 || PadDataManager::Instance()->GetPadById(pad, padId) != 0) return;
      for (auto& shown : display_)
        if (shown->padId == padId) *shown = pad;
      const int64_t now = devlist::ServerTimeMs();
      if (CListContainerElementExUI* row = RowOfPad(padId))
        row->Fill(std::make_shared<PadInfo>(pad), row->GetIndex(), now);
      if (CTreeListUI* node = GroupNode(pad.groupId))
        for (int i = 0; i < node->RowCount(); ++i)
          if (CListItemExUI* treeRow = node->RowAt(i); treeRow && treeRow->PadId() == padId) treeRow->Fill(pad, now);
      ShowPadAgain(pad);
      return;
    }
    case kMsgSyncEnded: OnSyncEnded(); return;
    case kMsgSyncWindowsChanged:
      if (!closing_) ApplySyncMarks();
      return;
    case kMsgPadNamesChanged:
      if (!closing_) Redraw(false);
      return;
    case kMsgReloadAfterMove:  // move-to-group
      if (!closing_ && outstanding_ == 0) ReloadGroups();
      return;
    case kMsgDeviceMenuCommand:
      if (!closing_ && wParam) OnMenuCommand(reinterpret_cast<const wchar_t*>(wParam));
      return;
    case kMsgRebootPad: OnGroupWindowReboot(wParam); return;
    case kMsgResetPad: OnGroupWindowReset(wParam); return;
    case WM_MOUSEMOVE:
      if (viewMenu_ && !closing_)
        viewMenu_->MouseMoved(POINT{static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))});
      return;
    case WM_CLOSE:
      ScreenShotAdapter::Stop();
      closing_ = true;
      *alive_ = false;
      StopLivePreviews();
      PadRefreshThread::Instance().Detach(pollTarget_);
      DropQueuedMessages();
      return;
    default: return;
  }
}

void RegisterDeviceListControls() {
  RegisterPadRowControl();
  RegisterTreeRowControl();
}
