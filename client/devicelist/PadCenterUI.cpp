#include "devicelist/PadCenterUI.h"

#include <algorithm>
#include <cstring>

#include "Log/yx_log.h"
#include "Util/window_messages.h"
#include "Module/WndBase/AnimationUI.h"
#include "MsgBox/MsgBox.h"
#include "MsgBox/MsgTip.h"
#include "RequestRecord/operation_data.h"
#include "RequestRecord/request_types.h"
#include "RequestRecord/window_hooks.h"
#include "NetCore/data_manager.h"
#include "NetCore/net_env.h"
#include "NetCore/request_adapter.h"
#include "NetCore/service_data_manage.h"
#include "StatePanel/pop_group_sort_wnd.h"
#include "SyncPlay/yun_play_manager.h"
#include "ViewSettings/local_data_hander.h"
#include "duilib/Window/UIMenu.h"
#include "Util/clipboard.h"
#include "Util/message_window.h"
#include "Util/report.h"
#include "Util/text_convert.h"
#include "devicelist/device_texts.h"
#include "devicelist/pad_center_messages.h"
#include "devicelist/pad_grades.h"
#include "devicelist/pad_row.h"
#include "devicelist/play_hooks.h"
#include "devicelist/pad_selection.h"
#include "devicelist/row_highlights.h"
#include "devicelist/select_all_report.h"
#include "PadStore/pad_data_manager.h"
#include "devicelist/tree_row.h"
#include "devicelist/view_item_manager.h"

using namespace DuiLib;

namespace {

// The pad of the list row, tree row or tile that holds the control; -1 for none.
int64_t PadIdUnder(CControlUI* control) {
  for (CControlUI* c = control; c; c = c->GetParent()) {
    if (auto* row = dynamic_cast<CListContainerElementExUI*>(c)) return row->PadId();
    if (auto* treeRow = dynamic_cast<CListItemExUI*>(c)) return treeRow->PadId();
    if (auto* tile = dynamic_cast<ViewItemManager*>(c)) return tile->PadId();
  }
  return -1;
}

// Pads whose use the service forbade: its statistics list them.
bool Forbidden(const std::string& padCode) {
  for (const auto& [group, codes] : CDataManager::Instance()->GetCurPadList(CDataManager::kDisabled))
    if (std::find(codes.begin(), codes.end(), padCode) != codes.end()) return true;
  return false;
}

}  // namespace

PadCenterUI::PadCenterUI(CPaintManagerUI* pm, void* owner)
    : UControlBase(pm, owner, L"DeviceUI/PadCenterUI.xml"),
      pager_(this),
      listView_(*this, pager_),
      tileView_(*this, *this),
      groupBar_(*this),
      operations_(*this, *this, listView_, tileView_),
      polling_(*this, listView_, tileView_, groupBar_),
      stateFilter_(*this, *this) {
  RegisterDeviceListControls();
  InitControl();
}

PadCenterUI::~PadCenterUI() {
  // What was checked and open comes back at the next start.
  SaveSelection();
  // The loader's threads call into this object: they end before any of it goes.
  ScreenShotAdapter::Stop();
  PadPrepareThread::Instance()->StopPreparing();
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
  tileView_.StopLivePreviews();
  polling_.Stop();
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
  selectAll_ = dynamic_cast<COptionUI*>(pm_->FindSubControlByName(this, L"opt_sel_all"));
  groupBar_.Attach(this);
  listView_.Attach(this);
  tileView_.Attach(this);
  pager_.Attach(dynamic_cast<CContainerUI*>(pm_->FindSubControlByName(this, L"hlay_view_page")),
                dynamic_cast<CContainerUI*>(pm_->FindSubControlByName(this, L"hlay_list_page")));
  devlist::CheckedPads::Instance().Clear();
  devlist::RowHighlights::Instance().Clear();
  RestoreSelection();
  sortType_ = 4;
  groupSortType_ = statepanel::ReadGroupSortType();
  currentGroup_ = -1;
  listView_.SetPaging(LocalDataHander::InitViewMode(listView_.Paging()));
  stateFilter_.Attach(net::MainWindow() ? net::MainWindow() : Window());
  // A refresh arrow right of the name column's title: a click there sorts by name.
  if (auto* name = dynamic_cast<CLabelUI*>(pm_->FindSubControlByName(this, L"header_name"))) {
    CDPI* dpi = pm_->GetDPIObj();
    const int scale = dpi && dpi->GetScale() > 0 ? dpi->GetScale() : 100;
    const int width = (CRenderEngine::MeasureTextWidth(pm_->GetFontInfo(name->GetFont()), name->GetText()) +
                       name->GetTextPadding().left) *
                      100 / scale;
    wchar_t image[128];
    swprintf(image, 128, L"file='MainUI/img/ico-name-refesh.png'  dest='%d,15,%d,27'", width + 2, width + 14);
    name->SetBkImage(image);
  }
  InitSearchAndViewBar();  // search, view bar
  if (CControlUI* live = pm_->FindSubControlByName(this, L"opt_switch_image"))
    live->SetVisible(viewMode_ == PadCenterMenu::kTilesMode);
  // The grade icons come from the service: once their addresses are known the shown rows take them.
  std::weak_ptr<bool> alive = alive_;
  const HWND window = Window();
  PadPrepareThread::Instance()->Prepare([this, alive, window] {
    CMessageWindow::Instance()->PostTask(window, [this, alive] {
      auto live = alive.lock();
      if (live && *live) Redraw(true);
    });
  });
  ReloadGroups();
  // The state row's counts.
  RequestAdapter::MakePadListParams(Window());
  ScheduleSyncStatus();
  polling_.Start(Window());
  YunPlayManager::Instance()->SetListener(this);
}

void PadCenterUI::ScheduleSyncStatus() {
  std::weak_ptr<bool> alive = alive_;
  CMessageWindow::Instance()->PostDelayedTask(Window(), 5000, reinterpret_cast<std::uintptr_t>(this) + 2,
                                              [this, alive] {
                                                auto live = alive.lock();
                                                if (!live || !*live) return;
                                                if (syncStarted_ && !closing_) {
                                                  ApplySyncMarks();
                                                  RefreshInView();
                                                }
                                                ScheduleSyncStatus();
                                              });
}

void PadCenterUI::ReloadGroups() {
  firstLoad_ = true;
  reloadPending_ = loadedOnce_;
  ShowLoading(true);
  ReqGroupList(Window(), AskedSearch(), 0);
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

void PadCenterUI::OnPadHover(POINT client) {
  const auto& hooks = devlist::AreaHooks();
  CControlUI* control = pm_->FindControl(client);
  PadInfo pad;
  if (control && control->GetName() == L"pad_Btn" &&
      PadDataManager::Instance()->GetPadById(pad, PadIdUnder(control)) == 0) {
    const bool maintenance = pad.maintStatus != 0;
    if ((maintenance || Forbidden(pad.padCode)) && hooks.showDisabledNotice) {
      ::ClientToScreen(Window(), &client);
      hooks.showDisabledNotice(pad, maintenance, client);
      return;
    }
  }
  if (hooks.hideDisabledNotice) hooks.hideDisabledNotice();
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
    listView_.Fill();
  else
    tileView_.Fill();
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
  if (tileView_.LivePreviews()) tileView_.RefreshLivePreviews();
  if (syncStarted_) {
    ApplySyncMarks();
    RefreshInView();
  }
  if (!marks_.empty()) ApplyPadMarks();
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

void PadCenterUI::ShowGroup(int64_t groupId) {
  currentGroup_ = groupId;
  groupBar_.SelectHeader(groupId);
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
    util::Report::Instance()->ReportJson(devlist::SelectAllReport(true));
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
  groupBar_.RefreshChecks();
  if (CControlUI* count = pm_->FindSubControlByName(this, L"lab_sel_count"))
    count->SetText((L"已选 " + std::to_wstring(set.Count()) + L" 台").c_str());
}

void PadCenterUI::OnCheckRequest(const std::string& padIdText, LPARAM flags) {
  if (firstLoad_ || closing_) return;
  if (flags >= 1) {
    if (LOWORD(flags) == 0 && selectAll_ && selectAll_->IsSelected()) selectAll_->Selected(false, false);
    PadInfo pad;
    const int64_t padId = PadIdOfText(padIdText);
    if (padId > 0 && PadDataManager::Instance()->GetPadById(pad, padId) == 0 &&
        !CheckPad(padId, pad.groupId, HIWORD(flags) != 0))
      Tip(devlist::CheckLimitText(), 2);
  }
  // The rows' and tiles' boxes follow the selection.
  Redraw(true);
}

bool PadCenterUI::OnHandOverClick(TNotifyUI& msg) {
  const CDuiString name = msg.pSender->GetName();
  const auto& hooks = devlist::AreaHooks();
  const std::vector<int64_t> checked = devlist::CheckedPads::Instance().Ids();
  auto* report = util::Report::Instance();
  if (name == L"btn_menu_batch") {
    report->ReportStatInfo("homemiddialog_btc_click", "");
    if (checked.empty()) {
      Tip(devlist::Text("id_text_must_sel_dev"), 2);
      return true;
    }
    if (operations_.MacroRunning()) return true;
    report->ReportStatInfo("homemiddialog_btcbtn_click", "");
    report->ReportStatInfo("btctoast_report", "{\"padNum\":" + std::to_string(checked.size()) + "}");
    if (hooks.openBatch) hooks.openBatch(msg.pSender, checked);
  } else if (name == L"btn_app_install") {
    if (checked.empty()) {
      Tip(L"请先勾选要安装的设备", 2);
      return true;
    }
    if (operations_.MacroRunning()) return true;
    if (hooks.installApps) hooks.installApps(checked);
  } else if (name == L"btn_group_dev_sort") {
    stateFilter_.OpenGroupSort(msg.pSender);
  } else if (name == L"btn_back_list_by_state") {
    stateFilter_.DropStateFilter();
  } else if (name == L"btn_view_exchange_dev") {
    for (CControlUI* c = msg.pSender; c; c = c->GetParent())
      if (auto* tile = dynamic_cast<ViewItemManager*>(c)) {
        if (hooks.openExchange) hooks.openExchange(tile->PadCode());
        break;
      }
  } else if (name == L"btn_grp_sel_all") {
    // The pads of the group shown (all groups' pads when none is chosen).
    CTreeListUI* node = groupBar_.Node(currentGroup_);
    if (node)
      groupBar_.OnGroupCheckAll(node, true);
    else
      CheckAll(true);
  } else {
    return false;
  }
  return true;
}

void PadCenterUI::OnRowCheck(COptionUI* box) {
  int64_t padId = -1, groupId = -1;
  if (CListContainerElementExUI* row = PadListView::RowOf(box)) {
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

// ---- events and messages ----

void PadCenterUI::OnNotify(TNotifyUI& msg) {
  if (!msg.pSender || closing_) return;
  if (viewMenu_ && viewMenu_->Notify(msg)) return;  // view bar
  const CDuiString name = msg.pSender->GetName();
  // Tiles scrolled into view are streamed instead of those that left it.
  if (msg.sType == DUI_MSGTYPE_SCROLL && msg.pSender == tileView_.Tiles()) {
    tileView_.RefreshLivePreviews();
    if (syncStarted_) RefreshInView();
  }
  // The release of a band that checked pads is no click: a box it toggled shows the selection again.
  const bool isClick = msg.sType == DUI_MSGTYPE_CLICK || msg.sType == DUI_MSGTYPE_ITEMCLICK ||
                       (msg.sType == DUI_MSGTYPE_SELECTCHANGED && (name == L"opt_sel" || name == L"checkbox_sel"));
  if (isClick && consumeBand_ && consumeBand_()) {
    if (msg.sType == DUI_MSGTYPE_SELECTCHANGED) Redraw(true);
    return;
  }
  if (tileView_.Notify(msg)) return;
  if (msg.sType == DUI_MSGTYPE_CLICK) {
    if (OnHandOverClick(msg)) return;
    if (name == L"pad_Btn") {
      if (CListContainerElementExUI* row = PadListView::RowOf(msg.pSender)) PlayPad(row->PadId());
    } else if (name == L"padName") {
      CListContainerElementExUI* row = PadListView::RowOf(msg.pSender);
      if (row && !operations_.MacroRunning()) row->OpenEditor(false);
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
      groupBar_.AddGroup();
    } else if (name == L"btn_cls_search_empty" || name == L"btn_close_search_result") {  // search
      if (searchBoard_) searchBoard_->Leave();
    } else if (name == L"btn_grp_view_all") {
      util::Report::Instance()->ReportStatInfo("homemiddialog_allshow_click", "");
      ShowGroup(-1);
    } else {
      groupBar_.ClickHeader(msg.pSender);
    }
  } else if (msg.sType == DUI_MSGTYPE_SELECTCHANGED) {
    if (name == L"opt_sel_all" && msg.pSender == selectAll_) {
      if (selectAll_->IsSelected()) util::Report::Instance()->ReportStatInfo("homemiddialog_selectall_click", "");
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
    // A group header opens the group menu; a list row, a tree row or a tile the pad's menu.
    if (groupBar_.OpenMenu(msg.pSender)) return;
    const int64_t padId = PadIdUnder(msg.pSender);
    if (padId >= 0) operations_.OpenPadMenu(padId, msg.ptMouse);
  } else if (msg.sType == DUI_MSGTYPE_ITEMCLICK) {
    if (CListContainerElementExUI* row = PadListView::RowOf(msg.pSender))
      if (CListUI* list = listView_.List()) list->SelectItem(row->GetIndex());
  }
}

void PadCenterUI::HandleMessage(UINT msg, WPARAM wParam, LPARAM lParam) {
  if (tileView_.HandleMessage(msg, wParam, lParam)) return;
  switch (msg) {
    case kMsgPlayPad: {
      const std::string code = TakeMessageText(wParam);
      PadInfo pad;
      if (!closing_ && PadDataManager::Instance()->GetPadByCode(pad, code) == 0) PlayPad(pad.padId);
      return;
    }
    case kMsgProgressText: {
      const std::string text = TakeMessageText(wParam);
      if (progress_) progress_->ShowText(::Utf8ToWide(text));
      RefreshCheckState();
      return;
    }
    case kMsgProgressValue:
      if (progress_) progress_->SetProgress(static_cast<int>(wParam));
      return;
    case kMsgProgressClosed: progress_ = nullptr; return;
    case kMsgChangeLocation:
      if (!closing_ && devlist::AreaHooks().openChangeLocation)
        devlist::AreaHooks().openChangeLocation(devlist::CheckedPads::Instance().Ids());
      return;
    case WM_ACTIVATEAPP:
    case WM_LBUTTONDOWN: operations_.CloseMenu(); return;
    case kMsgGroupShownAll:
    case kMsgRowHighlight: RefreshCheckState(); return;
    case kMsgReloadPadList:
      // A cloud-disk page took its answer; the reload's end also ends the main window's wait (a load already
      // running ends it by itself).
      if (!closing_ && outstanding_ == 0) ReloadGroups();
      return;
    case kMsgCheckChanged: OnCheckRequest(TakeMessageText(wParam), lParam); return;
    case kMsgPadOnline: {
      const std::string code = TakeMessageText(static_cast<WPARAM>(lParam));
      if (closing_ || code.empty()) return;
      if (devlist::AreaHooks().padOnline) devlist::AreaHooks().padOnline(code);
      polling_.OnPadOnline(code);
      return;
    }
    case kMsgPadStateChanged: polling_.OnPadStateChanged(lParam); return;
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
      if (closing_ || !wParam) return;
      // The group menu's and the per-device menu's commands arrive alike; their names differ.
      if (!groupBar_.OnMenuCommand(reinterpret_cast<const wchar_t*>(wParam)))
        operations_.OnMenuCommand(reinterpret_cast<const wchar_t*>(wParam));
      return;
    case kMsgRebootPad: operations_.OnGroupWindowReboot(wParam); return;
    case kMsgResetPad: operations_.OnGroupWindowReset(wParam); return;
    case WM_MOUSEHOVER:
      if (!closing_) OnPadHover(POINT{static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))});
      return;
    case WM_MOUSEMOVE:
      if (viewMenu_ && !closing_)
        viewMenu_->MouseMoved(POINT{static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))});
      return;
    case WM_CLOSE:
      ScreenShotAdapter::Stop();
      closing_ = true;
      *alive_ = false;
      tileView_.StopLivePreviews();
      polling_.Stop();
      DropQueuedMessages();
      return;
    default: return;
  }
}

// ---- views ----

void PadCenterUI::SetViewMode(int mode) {
  viewMode_ = mode == PadCenterMenu::kListMode ? PadCenterMenu::kListMode : PadCenterMenu::kTilesMode;
  if (CControlUI* live = pm_->FindSubControlByName(this, L"opt_switch_image"))
    live->SetVisible(viewMode_ == PadCenterMenu::kTilesMode);
  pager_.Reset();
  // The page first, so the list is filled at its own height.
  ChoosePage();
  Redraw(true);
}

void PadCenterUI::SetTileSize(int sizeIndex, bool portrait) {
  if (tileView_.SetTileSize(sizeIndex, portrait) && viewMode_ == PadCenterMenu::kTilesMode) Redraw(true);
}

void PadCenterUI::OnPreviewFrame(const std::string& padCode, const std::uint8_t* pixels, size_t size, int width,
                                 int height) {
  if (width <= 0 || height <= 0 || size < static_cast<size_t>(width) * height * 4) return;
  // 32-bit B, G, R, A pixels read as little-endian words are straight ARGB.
  auto frame = std::make_shared<std::vector<std::uint32_t>>(static_cast<size_t>(width) * height);
  std::memcpy(frame->data(), pixels, frame->size() * 4);
  std::weak_ptr<bool> alive = alive_;
  CMessageWindow::Instance()->PostTask(Window(), [this, alive, padCode, frame, width, height] {
    auto live = alive.lock();
    if (live && *live) tileView_.SetFrame(padCode, frame->data(), width, height);
  });
}

void RegisterDeviceListControls() {
  // The pad-list requests send the grades this client shows.
  RequestAdapter::SetGradeSource([] { return PadPrepareThread::Instance()->GetAndroidRemotePadGrades(); });
  RegisterPadRowControl();
  RegisterTreeRowControl();
}
