/*
 * Runs the window in which the ticked pads are exchanged, either with a chosen system, area and
 * apps or by the lossless kind. Construction queues a request for the options and ShowPads fills
 * the rows; the answers come back through OperateServiceEvent, which builds the option buttons or
 * passes a renewal answer on. Clicks arrive in Notify, which keeps the choices that Confirm later
 * turns into a request. The ticks in the rows are the selection itself, so a retry is Confirm run
 * once more after OnExchange has unticked the pads that succeeded.
 */
#include "PadExchange/exchange_ui.h"

#include <algorithm>

#include "AppChooser/batch_add_app_ui.h"
#include "MsgBox/MsgBox.h"
#include "MsgBox/MsgTip.h"
#include "NetCore/request_adapter.h"
#include "PadExchange/lossless_ui.h"
#include "PadExchange/reason_dropdown.h"
#include "PadStore/pad_data_manager.h"
#include "RequestRecord/operation_data.h"
#include "RequestRecord/request_types.h"
#include "RequestRecord/window_hooks.h"
#include "Util/json_text.h"
#include "Util/report.h"
#include "Util/text_convert.h"
#include "Util/window_messages.h"
#include "duilib/Control/UIButton.h"
#include "duilib/Control/UIList.h"
#include "duilib/Layout/UILayouts.h"
#include "win/window.h"

using namespace DuiLib;

namespace {

// The check and the exchange share the request type kReqRenewal, so Confirm puts one of these tags
// into ctx[0] and OperateServiceEvent picks the handler by it.
constexpr int kTagLosslessCheck = 1;
constexpr int kTagExchange = 0;
// Answers to the lossless check that are not treated as errors: both open the confirmation with
// the service's message, this one in its waiting mode.
constexpr int kCodeLosslessWait = 1106220;
constexpr int kCodeLosslessNow = 1106221;

// Joins the items with commas for a request parameter or a JSON array: {7, 9} gives "7,9", and an
// empty list gives an empty string.
template <class T>
std::string Join(const std::vector<T>& items) {
  std::string text;
  for (const T& item : items) {
    if (!text.empty()) text += ',';
    // The choice has to be made at compile time, because std::to_string has no overload for
    // std::string and the unused branch would not compile.
    if constexpr (std::is_same_v<T, std::string>)
      text += item;
    else
      text += std::to_string(item);
  }
  return text;
}

// Every other type, an empty one included, counts as Android.
bool IsIos(const PadInfo& pad) { return pad.padType == "ios"; }

// Changes the look alone; the choice itself is kept in romChosen_ and areaChosen_, so callers
// update both. A null pointer or a control that is not a button is left alone.
void Paint(CControlUI* button, bool chosen) {
  auto* b = dynamic_cast<CButtonUI*>(button);
  if (!b) return;
  b->SetNormalImage(chosen ? L"Batch/select_item_border.png" : L"Batch/unselect_item_border.png");
  b->SetTextColor(chosen ? 0xFFFF015B : 0xFF4A4A4A);
  b->SetBkColor(chosen ? 0xFFFFEBF2 : 0xFFF6F6FA);
}

// The sorted intersection of the lists of the chosen entries (the first taken as it is).
std::vector<int32_t> Intersection(const std::vector<std::vector<int32_t>>& lists) {
  // No lists and lists without a common entry both give an empty result. The callers tell them
  // apart by testing lists.empty(), since the first means no restriction and the second allows
  // nothing.
  if (lists.empty()) return {};
  std::vector<int32_t> result = lists[0];
  // std::set_intersection needs both ranges sorted, and the callers run a binary search on the
  // result. {3, 1, 2} and {2, 3, 5} become {1, 2, 3} and {2, 3, 5}, which leaves {2, 3}.
  std::sort(result.begin(), result.end());
  for (size_t i = 1; i < lists.size(); ++i) {
    std::vector<int32_t> next = lists[i], both;
    std::sort(next.begin(), next.end());
    std::set_intersection(result.begin(), result.end(), next.begin(), next.end(), std::back_inserter(both));
    result = both;
  }
  return result;
}

}  // namespace

BatchExchangeDevUI::BatchExchangeDevUI(HWND parent, bool batch)
    : WndBaseUI(parent, L"Batch/ExchangeDevUI.xml", L"BatchExchangeDevUI", WaitingRect{0, 32, 940, 457}, WS_POPUP,
                WS_EX_TOOLWINDOW),
      batch_(batch) {
  Init();
}

// Prepares the controls and asks for the options. The answer arrives later as a message, so the
// window is first shown without system and area buttons.
void BatchExchangeDevUI::Init() {
  if (auto* apps = dynamic_cast<CTileLayoutUI*>(m_pm.FindControl(L"tile_app"))) apps->SetColumns(10);
  // Lossless exchange stays hidden until the options say that it is available; BuildOptions then
  // shows it.
  for (const wchar_t* name : {L"lossless_opt", L"lossless_tip"})
    if (CControlUI* c = m_pm.FindControl(name)) c->SetVisible(false);
  if (CControlUI* line = m_pm.FindControl(L"lossless_line")) line->SetBkColor(0xFFFFFFFF);
  OPERATION_DATA* r = RequestAdapter::NewRecord(kReqRenewalConditionalOptions, m_hWnd);
  // Sets the type of the result; OperateServiceEvent takes the answer only if it holds this same
  // type.
  r->result = RenewalCdlOptInfo{};
  RequestAdapter::Queue(r, true);
}

// Adds a row for each pad to the Android or the iOS list and opens the tab that has rows. It
// appends without clearing, so a second call would add to the rows already there.
void BatchExchangeDevUI::ShowPads(const std::vector<PadInfo>& pads) {
  auto* android = dynamic_cast<CListUI*>(m_pm.FindControl(L"list_android"));
  auto* ios = dynamic_cast<CListUI*>(m_pm.FindControl(L"list_ios"));
  if (!android || !ios) return;
  std::vector<int64_t> androidIds;
  size_t listed = 0;
  for (const PadInfo& pad : pads) {
    // The limit counts rows that were built, not pads looked at, so a row that could not be
    // created does not use up a place.
    if (listed == kMaxPads) break;
    CControlUI* item = CreateControlFromXml(L"Batch/PadItem.xml");
    if (!item) continue;
    (IsIos(pad) ? ios : android)->Add(item);
    if (auto* name = m_pm.FindSubControlByName(item, L"lab_name")) name->SetText(::Utf8ToWide(pad.padName).c_str());
    // The row carries the pad's identity: SelectedPads reads the id from this attribute and the
    // code from the user data, and OnExchange finds the row again by that code.
    item->AddCustomAttribute(L"userPadId", std::to_wstring(pad.padId).c_str());
    item->SetUserData(::Utf8ToWide(pad.padCode).c_str());
    item->SetTag(0);
    if (!IsIos(pad)) androidIds.push_back(pad.padId);
    romVersions_.push_back(pad.romVersion);
    ++listed;
  }
  // The total is the number of pads given, cut to kMaxPads, while lab_sel below shows the rows
  // really built. The two differ when a row could not be created.
  SetControlText(std::to_wstring(pads.size() > kMaxPads ? kMaxPads : pads.size()).c_str(), L"lab_total");
  SetControlText(std::to_wstring(listed).c_str(), L"lab_sel");
  // The iOS tab opens when there are iOS rows and no Android ones; a mixed or empty set opens the
  // Android tab.
  const bool iosTab = android->GetCount() == 0 && ios->GetCount() > 0;
  if (auto* tab = dynamic_cast<COptionUI*>(m_pm.FindControl(iosTab ? L"opt_dev_ios" : L"opt_dev_android")))
    tab->Selected(true, false);
  if (auto* tabs = dynamic_cast<CTabLayoutUI*>(m_pm.FindControl(L"tab_pad"))) tabs->SelectItem(iosTab ? 1 : 0);
  ShowReasonArrow(false);
  util::Report::Instance()->ReportStatInfo("exchgpadpage_show",
                                           "{\"padNum\":" + std::to_string(listed) + ",\"from\":\"" + From() + "\"}");
  // Installed apps are asked for Android pads alone, so with none of them there is no request and
  // no waiting display. The display is ended by OperateServiceEvent.
  if (!androidIds.empty()) {
    OPERATION_DATA* r = RequestAdapter::NewRecord(kReqInstalledApps, m_hWnd);
    r->AddParam("needIcon", "true");
    r->AddParam("padIds", Join(androidIds));
    r->result = std::vector<InstallAppInfo>();
    ShowWaiting(true);
    RequestAdapter::Queue(r, true);
  }
}

// Defined here, where ExchangeComUI is a complete type, which a unique_ptr to it needs in order to
// delete it.
BatchExchangeDevUI::~BatchExchangeDevUI() = default;

void BatchExchangeDevUI::ShowReasonArrow(bool open) {
  if (auto* button = dynamic_cast<CButtonUI*>(m_pm.FindControl(L"reason_btn")))
    button->SetNormalImage(open ? L"file='Style/arr_up.png' dest='186,5,196,15'"
                                : L"file='Style/arr_down.png' dest='186,5,196,15'");
}

// Shows the reasons under the button. The list window is made on first use and kept for later
// openings; its callbacks capture this, so it must not outlive the exchange window that holds it.
void BatchExchangeDevUI::OpenReasons(CControlUI* button) {
  if (!reasonList_) {
    reasonList_ = std::make_unique<ExchangeComUI>(
        m_hWnd,
        [this](const std::wstring& reason) {
          // Kept as UTF-8 because it goes into the statistics report; the button shows the wide
          // text.
          reason_ = W2U(reason);
          SetControlText(reason.c_str(), L"reason_btn");
        },
        [this] { ShowReasonArrow(false); });
  }
  // Filled again at each opening, so that the current reason is the one ticked.
  reasonList_->SetReasons(kReasons, ::Utf8ToWide(reason_));
  const RECT pos = button->GetPos();
  // The button's position is relative to this window, while the list is a window of its own placed
  // on the screen, so both corners are converted.
  POINT topLeft{pos.left, pos.top}, bottomRight{pos.right, pos.bottom};
  ::ClientToScreen(m_hWnd, &topLeft);
  ::ClientToScreen(m_hWnd, &bottomRight);
  ShowReasonArrow(true);
  reasonList_->ShowUnder(RECT{topLeft.x, topLeft.y, bottomRight.x, bottomRight.y});
}

// The list of the tab in view. Selecting, sending and marking all go through it, so pads on the
// other tab take no part in an exchange even if they are ticked.
CContainerUI* BatchExchangeDevUI::CurrentList() const {
  return dynamic_cast<CContainerUI*>(m_pm.FindControl(IosTab() ? L"list_ios" : L"list_android"));
}

// Page 1 is the iOS page, the index that ShowPads and Notify select. If the tab control is
// missing, the answer is Android.
bool BatchExchangeDevUI::IosTab() const {
  auto* tabs = dynamic_cast<CTabLayoutUI*>(m_pm.FindControl(L"tab_pad"));
  return tabs && tabs->GetCurSel() == 1;
}

// Reads the ticked rows of the current tab afresh on each call, so nothing has to be kept in step
// with the clicks. The map orders the pads by id and keeps one entry for an id that occurs twice.
std::map<int64_t, BatchExchangeDevUI::Selected> BatchExchangeDevUI::SelectedPads() const {
  std::map<int64_t, Selected> out;
  CContainerUI* list = CurrentList();
  if (!list) return out;
  for (int i = 0; i < list->GetCount(); ++i) {
    CControlUI* item = list->GetItemAt(i);
    auto* sel = dynamic_cast<COptionUI*>(m_pm.FindSubControlByName(item, L"opt_sel"));
    if (!sel || !sel->IsSelected()) continue;
    const wchar_t* id = item->GetCustomAttribute(L"userPadId");
    if (!id) continue;
    // Eligible starts as false; OnLosslessCheck sets it from the service's answer.
    out[std::wcstoll(id, nullptr, 10)] = Selected{W2U(item->GetUserData().GetData()), false};
  }
  return out;
}

// Rebuilds the system and area buttons from options_ and clears earlier choices.
void BatchExchangeDevUI::BuildOptions() {
  auto* systems = dynamic_cast<CContainerUI*>(m_pm.FindControl(L"system_item_layout"));
  auto* areas = dynamic_cast<CContainerUI*>(m_pm.FindControl(L"area_item_layout"));
  if (!systems || !areas) return;
  systems->RemoveAll();
  areas->RemoveAll();
  // Entry i of the options list, flag i and button i of the layout belong together. Confirm,
  // Notify and the filters rely on this, so the three must keep the same order and length.
  romChosen_.assign(options_.romList.size(), false);
  areaChosen_.assign(options_.areaIdcList.size(), false);
  for (const auto& rom : options_.romList) {
    auto* b = new CButtonUI;
    b->SetName(L"system_item_btn");
    // The type name is the preferred label; the ROM version stands in when it is empty.
    b->SetText(::Utf8ToWide(rom.padTypeName.empty() ? rom.romVersion : rom.padTypeName).c_str());
    // The id in the tag is what FilterSystems compares with the lists of the chosen area.
    b->SetTag(static_cast<UINT_PTR>(rom.renewalSysRomConfigId));
    b->SetFixedWidth(80);
    systems->Add(b);
    Paint(b, false);
  }
  for (const auto& area : options_.areaIdcList) {
    auto* b = new CButtonUI;
    b->SetName(L"area_item_btn");
    b->SetText(::Utf8ToWide(area.area).c_str());
    b->SetTag(static_cast<UINT_PTR>(area.areaIdcId));
    b->SetFixedWidth(80);
    areas->Add(b);
    Paint(b, false);
  }
  for (const wchar_t* name : {L"lossless_opt", L"lossless_tip"})
    if (CControlUI* c = m_pm.FindControl(name)) c->SetVisible(losslessAvailable_);
}

// Enables the areas that every chosen system supports. With no system chosen all areas are
// enabled; with one whose list is empty all are disabled.
void BatchExchangeDevUI::FilterAreas() {
  auto* areas = dynamic_cast<CContainerUI*>(m_pm.FindControl(L"area_item_layout"));
  if (!areas) return;
  std::vector<std::vector<int32_t>> lists;
  for (size_t i = 0; i < romChosen_.size(); ++i)
    if (romChosen_[i]) lists.push_back(options_.romList[i].supportAreaIdcIdList);
  const std::vector<int32_t> allowed = Intersection(lists);
  for (int i = 0; i < areas->GetCount(); ++i) {
    const int32_t id = static_cast<int32_t>(areas->GetItemAt(i)->GetTag());
    // If the chosen system lists {3, 1}, the areas 1 and 3 are enabled and area 2 is disabled.
    areas->GetItemAt(i)->SetEnabled(lists.empty() || std::binary_search(allowed.begin(), allowed.end(), id));
  }
}

// The counterpart of FilterAreas: the chosen area's list decides which systems can be clicked.
void BatchExchangeDevUI::FilterSystems() {
  auto* systems = dynamic_cast<CContainerUI*>(m_pm.FindControl(L"system_item_layout"));
  if (!systems) return;
  std::vector<std::vector<int32_t>> lists;
  for (size_t i = 0; i < areaChosen_.size(); ++i)
    if (areaChosen_[i]) lists.push_back(options_.areaIdcList[i].supportRenewalSysRomConfigIdList);
  const std::vector<int32_t> allowed = Intersection(lists);
  for (int i = 0; i < systems->GetCount(); ++i) {
    const int32_t id = static_cast<int32_t>(systems->GetItemAt(i)->GetTag());
    systems->GetItemAt(i)->SetEnabled(lists.empty() || std::binary_search(allowed.begin(), allowed.end(), id));
  }
}

// Clears the flags in place, so their number still matches the buttons, and enables each button
// again because no choice is left to restrict it.
void BatchExchangeDevUI::ResetChoices() {
  std::fill(romChosen_.begin(), romChosen_.end(), false);
  std::fill(areaChosen_.begin(), areaChosen_.end(), false);
  for (const wchar_t* name : {L"system_item_layout", L"area_item_layout"})
    if (auto* c = dynamic_cast<CContainerUI*>(m_pm.FindControl(name)))
      for (int i = 0; i < c->GetCount(); ++i) {
        Paint(c->GetItemAt(i), false);
        c->GetItemAt(i)->SetEnabled(true);
      }
}

// Adds the apps picked in the chooser to those already chosen; an empty pick changes nothing.
// Confirm sends their package names.
void BatchExchangeDevUI::ChooseApps() {
  BatchAddAppUI chooser(m_hWnd);
  chooser.ShowModal();
  const std::vector<GameInfo> chosen = chooser.GetChosenApps();
  auto* tiles = dynamic_cast<CContainerUI*>(m_pm.FindControl(L"tile_app"));
  auto* keep = dynamic_cast<CContainerUI*>(m_pm.FindControl(L"keep_list"));
  for (const GameInfo& app : chosen) {
    // The package name identifies an app, so one picked in an earlier round does not get a second
    // tile or a second place in the request.
    if (std::any_of(apps_.begin(), apps_.end(), [&](const GameInfo& a) { return a.packageName == app.packageName; }))
      continue;
    apps_.push_back(app);
    if (tiles)
      if (CControlUI* tile = CreateControlFromXml(L"Batch/GameInfoItem.xml")) {
        // Goes in before the last tile, so that tile stays at the end: with three tiles the new
        // one gets index 2. The lower bound covers an empty layout.
        tiles->AddAt(tile, std::max(0, tiles->GetCount() - 1));
        if (auto* name = m_pm.FindSubControlByName(tile, L"lab_name"))
          name->SetText(::Utf8ToWide(app.gameAppName).c_str());
        tile->SetUserData(::Utf8ToWide(app.packageName).c_str());
      }
    if (keep)
      if (CControlUI* row = CreateControlFromXml(L"Batch/CollecttextItem.xml")) {
        keep->Add(row);
        row->SetText(::Utf8ToWide(app.gameAppName).c_str());
      }
  }
}

void BatchExchangeDevUI::Toast(const std::wstring& text) { ShowMsgTip(m_hWnd, m_pm.GetFont(0), text, 2); }

void BatchExchangeDevUI::Box(const std::string& message) {
  MsgBoxParams params;
  params.parent = m_hWnd;
  params.text = ::Utf8ToWide(message);
  params.width = 300;
  params.height = 180;
  ShowMsgBox(params);
}

// Sends what is ticked at this moment, as a lossless check or as a custom exchange. OnExchange
// calls it again for a retry, so it takes everything from the controls and members and expects no
// preparation.
void BatchExchangeDevUI::Confirm() {
  const std::map<int64_t, Selected> pads = SelectedPads();
  std::vector<std::string> codes;
  std::vector<int64_t> ids;
  for (const auto& [id, pad] : pads) {
    // A pad without a code cannot be named in the request, so its id is left out as well and the
    // two lists stay parallel.
    if (pad.padCode.empty()) continue;
    codes.push_back(pad.padCode);
    ids.push_back(id);
  }
  auto* lossless = dynamic_cast<COptionUI*>(m_pm.FindControl(L"lossless_opt"));
  // Visibility counts too: a hidden lossless option means that the service does not offer it, and
  // the custom exchange is sent.
  const bool losslessKind = lossless && lossless->IsVisible() && lossless->IsSelected();
  const std::string menu = batch_ ? "batch_operation_menu" : "pad_function_menu";
  if (losslessKind) {
    util::Report::Instance()->ReportStatInfo(
        "exchgpadpage_confirmbtn_click",
        "{\"isLossless\":1,\"from\":\"" + menu + "\",\"userPadIds\":[" + Join(ids) + "]}");
    // Two different cases: here nothing is ticked, while below rows are ticked but none of them
    // has a code.
    if (pads.empty()) {
      Toast(L"暂无满足迁移数据条件的云手机可供升级");
      return;
    }
    if (codes.empty()) {
      Toast(L"设备信息获取失败");
      return;
    }
    OPERATION_DATA* r = RequestAdapter::NewRecord(kReqRenewal, m_hWnd);
    r->AddParam("renewalType", "3");
    r->AddParam("padCodes", Join(codes));
    // This request is the check. Its tag leads the answer to OnLosslessCheck, which asks the user
    // to confirm.
    r->AddParam("losslessConfirm", "false");
    r->ctx[0] = kTagLosslessCheck;
    r->result = std::vector<RenewalInfo>();
    ShowWaiting(true);
    RequestAdapter::Queue(r, true);
    return;
  }
  if (codes.empty()) {
    Toast(L"设备信息获取失败");
    return;
  }
  std::vector<std::string> packages;
  for (const GameInfo& app : apps_) packages.push_back(app.packageName);
  // The button's text doubles as the mark of a retry: OnExchange changes it before calling
  // Confirm, so the report is made for second and later attempts and not for the first.
  if (auto* button = m_pm.FindControl(L"btn_exchange"); button && button->GetText() == L"继续更换")
    util::Report::Instance()->ReportStatInfo("exchgcfmdialog_confirmbtn_click",
                                             "{\"userPadIds\":[" + Join(ids) + "],\"from\":\"" + From() + "\"}");
  auto* saveApps = dynamic_cast<COptionUI*>(m_pm.FindControl(L"opt_save_app"));
  OPERATION_DATA* r = RequestAdapter::NewRecord(kReqRenewal, m_hWnd);
  r->AddParam("renewalType", "2");
  r->AddParam("padCodes", Join(codes));
  r->AddParam("packageNames", Join(packages));
  // The or binds before the conditional: an iOS tab or an unticked option gives "false". If the
  // option control is missing on the Android tab, the value is "true".
  r->AddParam("migratingDesktopIcon", (saveApps && !saveApps->IsSelected()) || IosTab() ? "false" : "true");
  std::vector<int32_t> roms, areas;
  // The flags are turned back into ids through the shared index: with romChosen_ {false, true} the
  // id of romList[1] is sent.
  for (size_t i = 0; i < romChosen_.size(); ++i)
    if (romChosen_[i]) roms.push_back(options_.romList[i].renewalSysRomConfigId);
  for (size_t i = 0; i < areaChosen_.size(); ++i)
    if (areaChosen_[i]) areas.push_back(options_.areaIdcList[i].areaIdcId);
  // System and area are sent for Android pads when something is chosen; otherwise the parameters
  // are left out rather than sent empty.
  if (!IosTab() && !roms.empty()) r->AddParam("roms", Join(roms));
  if (!IosTab() && !areas.empty()) r->AddParam("areaIdcIds", Join(areas));
  r->AddParam("replacedIdc", areas.empty() ? "3" : "1");
  r->ctx[0] = kTagExchange;
  r->result = std::vector<RenewalInfo>();
  ShowWaiting(true);
  RequestAdapter::Queue(r, true);
}

// Handles the answer to the check. The service's queue notices and a list with at least one
// eligible pad lead to the confirmation; other outcomes end in a message and leave the window as
// it was.
void BatchExchangeDevUI::OnLosslessCheck(const OPERATION_DATA& record) {
  // Tested before the general error branch, because these codes are not 0 either and would
  // otherwise end in the plain message box.
  if (record.resultCode == kCodeLosslessWait || record.resultCode == kCodeLosslessNow) {
    LosslessConfirmUI confirm(m_hWnd, record.resultCode == kCodeLosslessWait, record.message, SelectedPads());
    confirm.ShowModal();
    if (confirm.Confirmed())
      if (CControlUI* b = m_pm.FindControl(L"btn_exchange")) b->SetEnabled(false);
    return;
  }
  if (record.resultCode != 0) {
    Box(record.message);
    return;
  }
  // Starts from the pads ticked now and marks those the service accepted. Pads that come back but
  // are no longer ticked are ignored.
  losslessPads_ = SelectedPads();
  if (record.result.IsType<std::vector<RenewalInfo>>())
    for (const RenewalInfo& info : record.result.AnyCast<std::vector<RenewalInfo>>()) {
      auto it = losslessPads_.find(info.padId);
      if (it != losslessPads_.end() && info.result) it->second.eligible = true;
    }
  if (losslessPads_.empty()) {
    Toast(L"当前云手机不支持无损更换");
    return;
  }
  // Pads are ticked but none passed the check. If some did, the whole map goes to the
  // confirmation: with three ticked and two eligible it gets three entries, so the third can be
  // counted as failed.
  if (std::none_of(losslessPads_.begin(), losslessPads_.end(), [](const auto& p) { return p.second.eligible; })) {
    Toast(L"暂无可供无损更换云手机");
    return;
  }
  LosslessConfirmUI confirm(m_hWnd, false, "", losslessPads_);
  confirm.ShowModal();
  if (confirm.Confirmed())
    if (CControlUI* b = m_pm.FindControl(L"btn_exchange")) b->SetEnabled(false);
}

// Handles the answer to a custom exchange. Complete success closes the window; otherwise the rows
// are marked and a box offers to send the failed pads again.
void BatchExchangeDevUI::OnExchange(const OPERATION_DATA& record) {
  if (record.resultCode != 0) {
    Box(record.message);
    return;
  }
  const std::vector<RenewalInfo> results = record.result.IsType<std::vector<RenewalInfo>>()
                                               ? record.result.AnyCast<std::vector<RenewalInfo>>()
                                               : std::vector<RenewalInfo>{};
  std::wstring failures;
  // An empty or missing list must not pass for success, although it contains no failure.
  bool allOk = !results.empty();
  for (const RenewalInfo& info : results) {
    if (info.result) {
      Json::Value report(Json::objectValue);
      report["from"] = From();
      report["userPadId"] = Json::Int64(info.padId);
      report["reason"] = reason_;
      util::Report::Instance()->ReportStatInfo("exchgpadpage_confirmbtn_click", util::CompactJson(report));
    } else {
      allOk = false;
      // One code a line; the line break after the last one is removed before the box is shown.
      failures += ::Utf8ToWide(info.padCode) + L"\n";
    }
  }
  if (allOk) {
    // Posted, not sent, so this window can finish closing before the main window opens its modal
    // success box.
    if (HWND main = net::MainWindow()) ::PostMessageW(main, kMsgExchangeSucceeded, 0, 0);
    Close(1);
    return;
  }
  CContainerUI* list = CurrentList();
  int successes = 0;
  for (int i = 0; list && i < list->GetCount(); ++i) {
    CControlUI* item = list->GetItemAt(i);
    const std::string code = W2U(item->GetUserData().GetData());
    // Rows are matched by pad code. A row without a result in this answer, such as one exchanged
    // in an earlier attempt, keeps its mark.
    auto it = std::find_if(results.begin(), results.end(), [&](const RenewalInfo& r) { return r.padCode == code; });
    if (it == results.end()) continue;
    if (auto* state = m_pm.FindSubControlByName(item, L"lab_state")) {
      state->SetBkImage(it->result ? L"Batch/ico-dev_succ.png" : L"Batch/ico-dev_fail.png");
      state->SetTag(it->result ? 1 : 0);
      // The temporary wide string lives until the end of this statement, long enough for the call
      // to read it.
      state->SetToolTip(it->result ? L"" : ::Utf8ToWide(it->reason).c_str());
    }
    // The pads left for "继续更换" stay chosen; the exchanged ones are done.
    if (auto* sel = dynamic_cast<COptionUI*>(m_pm.FindSubControlByName(item, L"opt_sel")))
      sel->Selected(!it->result, false);
    if (it->result) ++successes;
  }
  // Adds up over the attempts: 2 of 3 at first and the last one on a retry make 3.
  successes_ += successes;
  if (!failures.empty()) failures.pop_back();
  ExChangeMsgBoxUI box(m_hWnd, false, failures);
  box.ShowModal();
  if (box.RetryChosen()) {
    // The text changes before Confirm runs, because Confirm recognises a retry by it. The rows now
    // have just the failed pads ticked, so these are what it sends.
    if (CControlUI* b = m_pm.FindControl(L"btn_exchange")) b->SetText(L"继续更换");
    Confirm();
  }
}

// Turns clicks into changes of the window's state. The first three buttons return at once and
// bypass the base class; the other clicks go on to it after their own work.
void BatchExchangeDevUI::Notify(TNotifyUI& msg) {
  if (!msg.pSender) return WndBaseUI::Notify(msg);
  const CDuiString name = msg.pSender->GetName();
  if (msg.sType == DUI_MSGTYPE_CLICK) {
    if (name == L"btn_exchange") return Confirm();
    if (name == L"btn_add_game") return ChooseApps();
    if (name == L"reason_btn") return OpenReasons(msg.pSender);
    if (name == L"check_sel_all") {
      auto* all = dynamic_cast<COptionUI*>(msg.pSender);
      CContainerUI* list = CurrentList();
      // The click has not turned the box over yet: the pads take the state it turns to.
      const bool select = all && !all->IsSelected();
      for (int i = 0; list && i < list->GetCount(); ++i)
        if (auto* sel = dynamic_cast<COptionUI*>(m_pm.FindSubControlByName(list->GetItemAt(i), L"opt_sel")))
          sel->Selected(select, false);
    } else if (name == L"system_item_btn" || name == L"area_item_btn") {
      const bool system = name == L"system_item_btn";
      auto* layout = dynamic_cast<CContainerUI*>(msg.pSender->GetParent());
      std::vector<bool>& chosen = system ? romChosen_ : areaChosen_;
      for (int i = 0; layout && i < layout->GetCount() && i < static_cast<int>(chosen.size()); ++i) {
        // One choice in each group: the clicked button becomes true and the rest false, so
        // clicking the second of three gives {false, true, false}.
        chosen[static_cast<size_t>(i)] = layout->GetItemAt(i) == msg.pSender;
        Paint(layout->GetItemAt(i), chosen[static_cast<size_t>(i)]);
      }
      // A choice in one group restricts the other, so the buttons still enabled fit the one just
      // clicked.
      system ? FilterAreas() : FilterSystems();
    } else if (name == L"area_btn") {
      ResetChoices();
    } else if (name == L"custom_opt" || name == L"lossless_opt") {
      // This moves the coloured line under the two kinds; which kind is sent is read from the
      // option itself in Confirm.
      const bool lossless = name == L"lossless_opt";
      if (CControlUI* c = m_pm.FindControl(L"custom_line")) c->SetBkColor(lossless ? 0xFFFFFFFF : 0xFF2F6BFF);
      if (CControlUI* c = m_pm.FindControl(L"lossless_line")) c->SetBkColor(lossless ? 0xFF2F6BFF : 0xFFFFFFFF);
    } else if (name == L"opt_dev_android" || name == L"opt_dev_ios") {
      if (auto* tabs = dynamic_cast<CTabLayoutUI*>(m_pm.FindControl(L"tab_pad")))
        tabs->SelectItem(name == L"opt_dev_ios" ? 1 : 0);
    }
  }
  WndBaseUI::Notify(msg);
}

// Receives the answers to the requests this window queued. Each one first ends the waiting
// display, so a handler that sends a new request, as a retry does, can turn it on again.
void BatchExchangeDevUI::OperateServiceEvent(OPERATION_DATA* record, bool& handled) {
  handled = true;
  ShowWaiting(false);
  switch (record->requestType) {
    case kReqInstalledApps: break;  // only the waiting ends: the apps to keep come from the chooser
    case kReqRenewalConditionalOptions:
      // On failure there are no buttons to choose from and lossless stays hidden; Confirm can
      // still send an exchange without system or area.
      if (record->resultCode != 0 || !record->result.IsType<RenewalCdlOptInfo>()) break;
      options_ = record->result.AnyCast<RenewalCdlOptInfo>();
      // Set before BuildOptions, which reads it to show or hide the lossless controls.
      losslessAvailable_ = options_.losslessAvailable;
      BuildOptions();
      break;
    case kReqRenewal:
      if (record->ctx[0] == kTagLosslessCheck)
        OnLosslessCheck(*record);
      else
        OnExchange(*record);
      break;
    // Tells the caller that the record was not one of this window's.
    default: handled = false;
  }
}
