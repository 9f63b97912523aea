/*
 * Carries out what the user asks of a pad: play, exchange, reboot, reset and the commands of its
 * menu. Requests go out with the area's window, and the reply handlers continue when the answers
 * arrive, so nothing here waits for the service. Between the two, only a waiting pad with its
 * answer count, or the menu's pad id, is kept. The store is asked again before most steps, and a
 * pad that is gone from it ends the operation.
 */
#include "devicelist/pad_operations.h"

#include <cstdlib>
#include <vector>

#include "Log/yx_log.h"
#include "MsgBox/MsgBox.h"
#include "RequestRecord/operation_data.h"
#include "RequestRecord/request_types.h"
#include "RequestRecord/window_hooks.h"
#include "devicelist/device_area_hooks.h"
#include "NetCore/service_data_manage.h"
#include "PlayerManager/Macro/macro_run_manager.h"
#include "PlayerManager/play_wnd_mgr.h"
#include "Util/clipboard.h"
#include "Util/report.h"
#include "Util/text_convert.h"
#include "Util/window_messages.h"
#include "devicelist/device_area_host.h"
#include "devicelist/device_texts.h"
#include "devicelist/pad_center_messages.h"
#include "devicelist/pad_center_req_adapter.h"
#include "devicelist/pad_list_view.h"
#include "devicelist/pad_refresh_thread.h"
#include "devicelist/pad_row.h"
#include "devicelist/pad_selection.h"
#include "devicelist/pad_tile_view.h"
#include "devicelist/play_checks.h"
#include "PadStore/pad_data_manager.h"
#include "devicelist/view_item_manager.h"
#include "duilib/Window/UIMenu.h"

using namespace DuiLib;

// ---- play ----

void PadOperations::PlayPad(int64_t padId) {
  PadInfo pad;
  const bool found = PadDataManager::Instance()->GetPadById(pad, padId) == 0;
  const bool syncMode = host_.SyncMode();
  // Everything the verdict depends on is gathered here first, so CheckPlay decides from one set of
  // values and this method only acts on the result.
  devlist::PlayContext context;
  context.playBusy = devlist::PlayBusy();
  context.syncMode = syncMode;
  context.syncStarted = area_.SyncStarted();
  context.checkedCount = devlist::CheckedPads::Instance().Count();
  // Memory is measured only in group control; a single pad passes 0.
  context.availableGiB = syncMode ? devlist::AvailableMemoryGiB() : 0;
  context.serverTimeMs = devlist::ServerTimeMs();
  switch (devlist::CheckPlay(found ? &pad : nullptr, context)) {
    case devlist::PlayVerdict::kBusy:
      if (HWND main = net::MainWindow()) PostMessageW(main, kMsgBusy, 0, 0);
      return;
    case devlist::PlayVerdict::kSyncNoneChecked: host_.Tip(devlist::Text("id_text_must_sel_dev"), 2); return;
    case devlist::PlayVerdict::kNotFound:
      YXLOG(2, "error:not find pad padId:%lld", static_cast<long long>(padId));
      return;
    case devlist::PlayVerdict::kExpired: host_.Box(devlist::Text("id_text_state_dev_Expired")); return;
    case devlist::PlayVerdict::kTooManyForMemory: {
      wchar_t text[256];
      // The text resource is itself the format string and receives one value, the limit, so each
      // translation has to keep exactly one matching placeholder.
      swprintf(text, 256, devlist::Text("id_text_insufficient_memory").c_str(),
               devlist::SyncPlayLimit(context.availableGiB));
      host_.Box(text);
      return;
    }
    case devlist::PlayVerdict::kPlay:
      // A pad plays through its connection record, a group through its pads' records: pads without one
      // are asked for them first, and the pad (or the group's master) plays with the answers.
      if (((syncMode && !context.syncStarted) || !pad.connectLoaded) &&
          CServiceDataManage::Instance()->ReqPadConnectInfo(host_.Window())) {
        // Only one pad can wait: playing another before the answers are in replaces it and starts
        // the count again. If the request call returns false, this block is skipped and the pad
        // plays at once with what the store holds.
        playWaitingForNodes_ = pad;
        nodeAnswers_ = 0;
        return;
      }
      PlayGroupOrPad(pad);
      return;
  }
}

void PadOperations::OnPlayNodesAnswered(int64_t batches) {
  // Answers that come after the pad was played find nothing waiting and are ignored.
  if (!playWaitingForNodes_) return;
  // The batches answer in any order: the pad plays once it (and in group control the group's pads) has
  // its record, or once every batch answered (a failed one leaves its pads without, and the play window
  // says so).
  ++nodeAnswers_;
  std::vector<int64_t> needed;
  if (host_.SyncMode()) needed = devlist::CheckedPads::Instance().Ids();
  // The pad may already be among the checked ones; the duplicate does no harm, as the loop below
  // only looks for a missing record.
  needed.push_back(playWaitingForNodes_->padId);
  bool loaded = true;
  PadInfo member;
  for (int64_t id : needed)
    if (PadDataManager::Instance()->GetPadById(member, id) == 0 && !member.connectLoaded) loaded = false;
  // With 3 batches and one pad still without its record, the first two answers return here (1 < 3,
  // 2 < 3) and the third plays regardless. An id no longer in the store does not hold the play
  // back.
  if (!loaded && nodeAnswers_ < batches) return;
  // The copy has to be taken before the reset destroys the waiting pad.
  const PadInfo pad = *playWaitingForNodes_;
  playWaitingForNodes_.reset();
  // The user may have left group control meanwhile; the pad then plays on its own.
  if (!host_.Closing()) PlayGroupOrPad(pad);
}

void PadOperations::PlayGroupOrPad(const PadInfo& pad) {
  // When the pad is not taken for playing, no mark is set in either view.
  if (!devlist::HandPadToPlay(host_.Window(), pad)) return;
  if (host_.SyncMode()) {
    // In group control the area takes over from here, and the preview marks below are skipped.
    area_.OnSyncPadPlayed(pad);
    return;
  }
  // Both views are marked, whichever is showing, so switching views keeps the mark; a pad without
  // a row or tile is skipped.
  if (CListContainerElementExUI* row = list_.RowOfPad(pad.padId)) row->SetPreviewingMark();
  if (ViewItemManager* tile = tiles_.TileOfPad(pad.padId)) tile->SetPreviewing();
}

// ---- exchange ----

void PadOperations::ReNewalDev(const std::string& padCode, CControlUI* control) {
  // Checked before the confirmation, so the user is not asked about an exchange that could not go
  // ahead.
  if (PadsBusyForExchange()) return;
  bool keepIcons = false;
  // The box also fills keepIcons, which goes out with the request.
  if (!ConfirmReplacePhone(host_.Window(), keepIcons)) return;
  // Stays -1 when no control was given or its parent is not a container.
  int index = -1;
  if (control) {
    if (auto* parent = dynamic_cast<CContainerUI*>(control->GetParent())) index = parent->GetItemIndex(control);
    control->SetBkColor(0);  // the hover shade goes with the pointer that left for the box
    if (CControlUI* under = host_.PaintManager()->FindSubControlByName(control, L"renewalV2")) {
      under->SetFixedHeight(64);
      under->SetVisible(true);
    }
  }
  PadInfo pad;
  // The request needs the pad's id as well as its code, so nothing is sent for a code the store
  // does not know.
  if (PadDataManager::Instance()->GetPadByCode(pad, padCode) != 0) {
    YXLOG(2, "error:not find pad padCode:%s", padCode.c_str());
    return;
  }
  PadCenterReqAdpater::ReqExchangePad(host_.Window(), padCode, keepIcons, index, pad.padId);
}

bool PadOperations::MacroRunning() {
  // Not a plain query: when a macro runs, this also shows the tip, so callers just return on true.
  if (MacroRunManager::Instance()->IsEmpty()) return false;
  host_.Tip(L"宏命令正在进行时，请关闭宏命令再进行操作", 2);
  return true;
}

bool PadOperations::PadsBusyForExchange() {
  // The macro check comes first and returns, so only one message appears when a macro runs while a
  // play window is open.
  if (MacroRunning()) return true;
  if (PlayWndMgr::Instance()->GetPlayCount() > 0) {
    host_.Box(L"在控制云手机时不能进行更换操作！");
    return true;
  }
  return false;
}

void PadOperations::OnExchangeReply(OPERATION_DATA* r) {
  if (r->resultCode != 0) {
    host_.Box(::Utf8ToWide(r->message));
    return;
  }
  host_.Tip(devlist::Text("id_text_exchange_succ"), 2);
  // The groups are loaded again because the pads held in the store are those from before the
  // exchange.
  area_.ReloadGroups();
}

// ---- reboot ----

void PadOperations::OnRebootReply(OPERATION_DATA* r) {
  // Done before the result is looked at, so a failed reboot also ends the loading display.
  host_.ShowLoading(false);
  // The id is read back from the request's own parameter. Parsing stops at the first character
  // that is no digit: "12,15" gives 12, and an empty text gives 0.
  const int64_t padId = static_cast<int64_t>(std::strtoll(r->GetParam("padIds").c_str(), nullptr, 10));
  if (r->resultCode != 0) {
    host_.Box(::Utf8ToWide(r->message));
    return;
  }
  // The reboot is under way: the row says so and the poller follows the pad until it settles.
  PadInfo pad;
  if (PadDataManager::Instance()->GetPadById(pad, padId) != 0) return;
  PadDataManager::Instance()->SetTaskStatus(padId, 2);
  // The fault and maintenance states are passed on as they were; only the last two values change.
  PadDataManager::Instance()->UpdatePadStatus(padId, PadStatus{pad.faultStatus, pad.maintStatus, 2, 2});
  if (CListContainerElementExUI* row = list_.RowOfPad(padId)) row->SetTaskStatus(2);
  PadRefreshThread::Instance().AddPriorityPad(padId, pad.groupId);
}

void PadOperations::OnGroupWindowReboot(WPARAM padIdText) {
  // This message carries a pointer to the id as text, while the reset message carries the number
  // itself. A null pointer becomes 0, which the shared method turns away.
  const char* text = reinterpret_cast<const char*>(padIdText);
  OnGroupWindowPadOperation(text ? PadIdOfText(text) : 0, true);
}

void PadOperations::OnGroupWindowReset(WPARAM padId) { OnGroupWindowPadOperation(static_cast<int64_t>(padId), false); }

void PadOperations::OnGroupWindowPadOperation(int64_t padId, bool reboot) {
  // Ids start above 0 here, so an empty or unreadable id ends before the store is asked.
  if (host_.Closing() || padId <= 0) return;
  PadInfo pad;
  if (PadDataManager::Instance()->GetPadById(pad, padId) != 0) {
    YXLOG_W("%s of an unknown pad %lld", reboot ? "reboot" : "reset", static_cast<long long>(padId));
    return;
  }
  // Only group control's windows ask here; outside it the request belongs to the batch operations.
  if (!host_.SyncMode()) {
    YXLOG_W("%s of %s outside group control", reboot ? "reboot" : "reset", pad.padCode.c_str());
    return;
  }
  // The whole id: its low 32 bits alone could name another pad.
  const std::string ids = std::to_string(padId);
  if (reboot)
    PadCenterReqAdpater::MakePadIdsParams(host_.Window(), ids, true);
  else
    PadCenterReqAdpater::MakePadIdsParams2(host_.Window(), ids);
  area_.ApplySyncMarks();
}

// ---- per-device menu ----

void PadOperations::OpenPadMenu(int64_t padId, POINT client) {
  PadInfo pad;
  if (PadDataManager::Instance()->GetPadById(pad, padId) != 0) return;
  // Only the id is kept; the command reads the pad again, so it works with the state at the time
  // of the click.
  menuPad_ = padId;
  util::Report::Instance()->ReportStatInfo("cntxmenu_show", "");
  ::ClientToScreen(host_.Window(), &client);
  CMenuWnd* menu = CMenuWnd::CreateMenu(nullptr, L"DeviceUI/PopDevMenuUI.xml", client, host_.PaintManager());
  // The handle is kept rather than the pointer, because the menu can close by itself and a handle
  // can still be tested with IsWindow.
  menuWnd_ = menu ? menu->GetHWND() : nullptr;
  const auto& entrance = devlist::AreaHooks().templateEntrance;
  // The template entries go only when the hook is set and answers false; with no hook they stay.
  if (menu && entrance && !entrance()) HideMenuEntries(*menu, {L"menu_make_template", L"menu_template"});
}

void PadOperations::HideMenuEntries(CMenuWnd& menu, std::initializer_list<const wchar_t*> names) {
  CPaintManagerUI& pm = menu.GetPaintManager();
  // A name the menu does not contain is passed over.
  for (const wchar_t* name : names)
    if (CControlUI* entry = pm.FindControl(name)) entry->SetVisible(false);
  // The menu was sized for every entry: it shrinks to those left.
  if (CControlUI* root = pm.GetRoot()) {
    // The large bound leaves the root free to report the size its remaining entries need.
    const SIZE size = root->EstimateSize(SIZE{9999, 9999});
    if (size.cx > 0 && size.cy > 0)
      ::SetWindowPos(menu.GetHWND(), nullptr, 0, 0, size.cx, size.cy, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  }
}

void PadOperations::CloseMenu() {
  // Posted, not sent, so the menu closes from the message loop and not in the middle of the
  // current call.
  if (menuWnd_ && ::IsWindow(menuWnd_) && ::IsWindowVisible(menuWnd_)) ::PostMessageW(menuWnd_, WM_CLOSE, 0, 0);
  menuWnd_ = nullptr;
}

void PadOperations::OnMenuCommand(const std::wstring& command) {
  PadInfo pad;
  // A pad removed while its menu was open is not found here, and the command is dropped.
  if (menuPad_ < 0 || PadDataManager::Instance()->GetPadById(pad, menuPad_) != 0) return;
  if (command == L"menu_play") {
    PlayPad(pad.padId);
  } else if (command == L"menu_rename") {
    if (MacroRunning()) return;
    // The name the user sees is renamed: the tile's in the tile view, else the row's.
    ViewItemManager* tile = host_.TilesShown() ? tiles_.TileOfPad(pad.padId) : nullptr;
    if (tile)
      tile->OpenEditor();
    else if (CListContainerElementExUI* row = list_.RowOfPad(pad.padId))
      row->OpenEditor(false);
  } else if (command == L"menu_copy_code") {
    if (util::ClipBoard::Instance()->SetClipboardText(::Utf8ToWide(pad.padCode)))
      host_.Tip(devlist::Text("id_text_copy_succ"), 2);
  } else if (command == L"menu_reboot") {
    if (MacroRunning()) return;
    // A set hook takes over the whole reboot, including any question to the user; the box and
    // request below are then skipped.
    if (const auto& reboot = devlist::AreaHooks().rebootPad) return reboot(pad);
    MsgBoxParams params;
    params.parent = host_.Window();
    params.text = devlist::Text("id_text_reboot_confirm");
    params.kind = 4;
    params.width = 300;
    params.height = 180;
    if (ShowMsgBox(params)) PadCenterReqAdpater::MakePadIdsParams(host_.Window(), std::to_string(pad.padId), true);
  } else if (command == L"menu_renew") {
    // The control the user sees: the tile in the tile view, else the row.
    CControlUI* control = nullptr;
    if (host_.TilesShown()) control = tiles_.TileOfPad(pad.padId);
    // The row also serves as fallback when the tile view has no tile for the pad. If neither
    // exists, ReNewalDev gets null and leaves the controls alone.
    if (!control) control = list_.RowOfPad(pad.padId);
    ReNewalDev(pad.padCode, control);
  } else if (command == L"menu_move_group") {
    if (MacroRunning()) return;
    CControlUI* anchor = host_.TilesShown() ? static_cast<CControlUI*>(tiles_.TileOfPad(pad.padId)) : nullptr;
    area_.OpenMoveToGroup(anchor ? anchor : list_.RowOfPad(pad.padId));
  } else if (command == L"menu_share") {
    // Without its hook the command does nothing; the red bean and adb entries work the same way.
    if (const auto& share = devlist::AreaHooks().sharePad) share(pad);
  } else if (command == L"menu_red_bean") {
    if (const auto& exchange = devlist::AreaHooks().redBeanExchange) exchange(pad.padCode);
  } else if (command == L"menu_adb") {
    if (const auto& adb = devlist::AreaHooks().adbPad) adb(pad);
  } else if (command == L"menu_make_template") {
    // Whether the pad can be made into a template is the service's to say; its answer opens the making.
    OPERATION_DATA* r = PadCenterReqAdpater::NewRecord(kReqCheckMakePadTemplate, host_.Window());
    r->AddParam("userPadId", std::to_string(pad.padId));
    // The pad id travels with the record, so the reply can tell which pad was asked about.
    r->ctx[0] = pad.padId;
    PadCenterReqAdpater::Queue(r);
  } else if (command == L"menu_upload") {
    const auto& upload = devlist::AreaHooks().uploadFiles;
    if (!upload) return;
    std::vector<PadInfo> pads;
    // The checked pads take precedence over the menu's pad: opened on pad 7 while 3 and 5 are
    // checked, the upload gets 3 and 5. Pad 7 is used only when no checked pad is found in the
    // store.
    for (int64_t id : devlist::CheckedPads::Instance().Ids())
      if (PadInfo checked; PadDataManager::Instance()->GetPadById(checked, id) == 0) pads.push_back(checked);
    if (pads.empty()) pads.push_back(pad);
    upload(pads);
  } else if (command == L"menu_template") {
    // Starts at 0,0, which remains the position if the cursor cannot be read.
    POINT at{};
    ::GetCursorPos(&at);
    area_.OpenTemplateMenu(at);
  }
}
