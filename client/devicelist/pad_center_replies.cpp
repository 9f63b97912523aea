// The device area's replies: the group list and the pages of pads of a load, renames, group changes, the
// exchange and reboot of pads, and the requests other windows send with the area as their receiver.
#include <algorithm>

#include "Log/yx_log.h"
#include "NetCore/net_env.h"
#include "RequestRecord/operation_data.h"
#include "RequestRecord/request_types.h"
#include "RequestRecord/window_hooks.h"
#include "SharedMemory/msg_mgr.h"
#include "PlaySlot/play_package.h"
#include "Util/json_text.h"
#include "Util/main_report.h"
#include "Util/report.h"
#include "Util/text_convert.h"
#include "devicelist/PadCenterUI.h"
#include "devicelist/device_texts.h"
#include "devicelist/pad_center_messages.h"
#include "devicelist/pad_row.h"
#include "devicelist/pad_selection.h"
#include "PadStore/pad_data_manager.h"
#include "devicelist/view_item_manager.h"

using namespace DuiLib;

namespace {

// The most rows one pad-list request asks for (the service's own limit).
constexpr int kMaxRowsPerRequest = 10000;

}  // namespace

void PadCenterUI::OperateServiceEvent(UINT msg, WPARAM wParam, LPARAM, bool& handled) {
  handled = true;
  auto* r = reinterpret_cast<OPERATION_DATA*>(wParam);
  // Lost sessions and maintenance are the main window's.
  if (msg != kMsgRequestResult || !r || r->resultCode == 120006 || r->resultCode == 1100006 || r->resultCode == -8888) {
    handled = false;
    return;
  }
  // A closing area still takes its own replies, which nobody else reads, so they are freed.
  static const int kOwn[] = {10,
                             12,
                             59,
                             63,
                             191,
                             45,
                             61,
                             67,
                             60,
                             kReqDeleteGroup,
                             kReqLosslessRenewalCancel,
                             kReqLosslessRenewalRetry,
                             kReqStopMakePadTemplate,
                             kReqCheckDepthRestart,
                             kReqPadReboot,
                             kReqConnectInfo,
                             kReqPadTemplateList,
                             kReqCheckMakePadTemplate,
                             kReqCheckCopyPadTemplate};
  const bool own = std::find(std::begin(kOwn), std::end(kOwn), r->requestType) != std::end(kOwn);
  if (closing_) {
    handled = own;
    return;
  }
  // The state row reads the statistics first.
  if (stateFilter_.OnReply(r)) return;
  switch (r->requestType) {
    case 10: OnPadList(r); return;
    case 12: OnGroupList(r); return;
    case 59: OnPadRenamed(r); return;
    case 63: groupBar_.OnRenameReply(r); return;
    case 191: groupBar_.OnReorderReply(r); return;
    case 45: operations_.OnRebootReply(r); return;
    case 61: groupBar_.OnCreated(r); return;
    case 67: operations_.OnExchangeReply(r); return;
    case 60: OnMoveToGroupReply(r); return;  // move-to-group
    case kReqDeleteGroup:
      // The group's pads went to the default group: the lists are asked again.
      if (groupBar_.OnDeleteReply(r) && outstanding_ == 0) ReloadGroups();
      return;
    case kReqLosslessRenewalCancel:
    case kReqLosslessRenewalRetry:
    case kReqStopMakePadTemplate:
    case kReqCheckDepthRestart:
    case kReqPadReboot: OnPadTaskReply(r); return;
    case kReqConnectInfo:
      // Pads whose connection information just came can stream now, and a play waiting for them can start.
      tileView_.RestartLivePreviews();
      operations_.OnPlayNodesAnswered(r->ctx[0]);
      return;
    case kReqPadTemplateList:
      // Only a list still open takes the fresh templates.
      if (templateMenu_ && templateMenu_->GetHWND() && ::IsWindowVisible(templateMenu_->GetHWND())) FillTemplateMenu();
      return;
    case kReqCheckMakePadTemplate:
    case kReqCheckCopyPadTemplate: OnTemplateCheckReply(r); return;
    default: handled = false; return;
  }
}

void PadCenterUI::OnPadTaskReply(OPERATION_DATA* r) {
  const bool ok = r->resultCode == 0;
  const auto& hooks = devlist::AreaHooks();
  const auto key = static_cast<int32_t>(r->ctx[1]);  // the low word of context value 2
  const std::wstring message = ::Utf8ToWide(r->message);
  switch (r->requestType) {
    case kReqLosslessRenewalCancel:
      ShowLoading(false);
      if (!ok)
        Tip(r->resultCode == 1106226   ? L"操作失败, 请重试"
            : r->resultCode == 1106225 ? L"当前状态不能取消"
                                       : message,
            3);
      else if (hooks.renewalCancelled)
        hooks.renewalCancelled(key);
      return;
    case kReqLosslessRenewalRetry:
      ShowLoading(false);
      if (!ok)
        Tip(message, 3);
      else if (hooks.renewalQueued)
        hooks.renewalQueued(key, r->ctx[0], r->ctx[2], r->ctxText[0]);
      return;
    case kReqStopMakePadTemplate:
      ShowLoading(false);
      // The service says the making had stopped already: as good as stopped now.
      if (!ok && r->resultCode != 1106241) {
        Tip(message, 3);
        return;
      }
      RefreshPlayMarks();
      return;
    case kReqCheckDepthRestart: {
      // The waiting mark goes either way; the pad's window hears what the restart needs.
      if (HWND main = net::MainWindow()) PostMessageW(main, kMsgShowLoading, 0, 0);
      if (!ok) return;
      const std::string& padCode = r->ctxText[0];
      const std::string forward = DeepRestartForward(r->ctxText[1], r->ctxText[2]);
      if (!padCode.empty() && !forward.empty()) MsgMgr::Instance()->SendText(padCode, play::kMainDeepReboot, forward);
      return;
    }
    case kReqPadReboot:
      ShowLoading(false);
      if (!ok) Tip(message, 3);
      return;
    default: return;
  }
}

void PadCenterUI::RefreshPlayMarks() {
  if (closing_ || devlist::PlayBusy() || !IsVisible()) return;
  if (syncStarted_) {
    ApplySyncMarks();
    RefreshInView();
  } else if (tileView_.LivePreviews()) {
    tileView_.RefreshLivePreviews();
  }
}

void PadCenterUI::OnGroupList(OPERATION_DATA* r) {
  ShowLoading(false);
  if (r->resultCode != 0) {
    ReportMetricEvent("Toc_Pad", "pad_group_list", r->resultCode, net::MaskSecrets(r->response).c_str(), "");
    util::ReportHelper::Instance()->ReportGroupShow(r->resultCode, r->response);
    groupsFailure_ = L"刷新分组列表失败! " + ::Utf8ToWide(r->message);
    ChoosePage();
    Box(groupsFailure_);
    return;
  }
  groupsFailure_.clear();
  outstanding_ = 0;
  std::vector<PadGroupInfo> groups;
  PadDataManager::Instance()->GetGroups(groups);
  const bool filtered = searchMode_ != 0 || !stateFilter_.StateFilter().empty();
  if (!filtered) {  // a search's or a state's groups are not the full list
    PadDataManager::Instance()->ClearFullGroups();
    for (const auto& g : groups) PadDataManager::Instance()->AddFullGroup(g);
  }
  groupBar_.Rebuild(groups, filtered, currentGroup_);
  // The first page of all groups: every group's pads are asked for, a page each.
  for (const auto& g : groups)
    if (g.padCount > 0) RequestGroupPage(g.groupId, std::max(g.padCount, 1));
  if (outstanding_ == 0) {
    OnLoadComplete();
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
  PadSearchRecord record = AskedSearch();
  record.groupId = groupId;
  record.page = 1;
  record.rows = std::min(rows, kMaxRowsPerRequest);
  ++outstanding_;
  if (ReqGroupPads(Window(), record, 0, 0) != 0) --outstanding_;
}

void PadCenterUI::OnPadList(OPERATION_DATA* r) {
  if (outstanding_ > 0) --outstanding_;
  const int64_t groupId = r->ctx[1];
  // The page report: the page asked for, and how it ended.
  Json::Value report(Json::objectValue);
  report["groupId"] = Json::Int64(groupId);
  report["page"] = Json::Int64(r->ctx[3]);
  report["rows"] = Json::Int64(r->ctx[4]);
  if (r->resultCode != 0) {
    report["event"] = "page";
    report["code"] = r->resultCode;
    report["msg"] = r->message;
    util::Report::Instance()->ReportStatInfo("app_pad_show", util::CompactJson(report));
    ReportMetricEvent("Toc_Pad", "pad_list", r->resultCode, net::MaskSecrets(r->response).c_str(), "");
    if (CTreeListUI* node = GroupNode(groupId)) node->SetPadCount(0);
    Box(L"刷新设备列表失败! " + ::Utf8ToWide(r->message));
  } else {
    report["event"] = "list";
    report["count"] = PadDataManager::Instance()->GetGroupPadCount(groupId);
    report["tile"] = CurrentPage() == kPageList ? 0 : 1;
    report["last"] = outstanding_ == 0 ? 1 : 0;
    util::Report::Instance()->ReportStatInfo("app_pad_show", util::CompactJson(report));
  }
  if (outstanding_ > 0) return;
  ShowLoading(false);
  OnLoadComplete();
  firstLoad_ = false;
  groupBar_.FillExpanded();
  Redraw(false);
  loadedOnce_ = true;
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
