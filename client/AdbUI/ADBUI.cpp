/*
 * Drives the window that switches ADB on for chosen pads and lists their tunnels. ShowPads
 * rebuilds the pad tables and starts a chain: a switch-on request, a timer that polls for its
 * result, a request for SSH details, then a row and a connect for each usable answer. Replies
 * arrive in OperateServiceEvent, timer ticks and tunnel results in HandleMessage, clicks in
 * Notify. lock_ guards entries_ and padIds_, and a row is tied to its pad by the code kept as its
 * user data.
 */
#include "AdbUI/ADBUI.h"

#include <algorithm>
#include <cstdlib>
#include <memory>

#include "AdbTunnel/ssh_command.h"
#include "Log/yx_log.h"
#include "MsgBox/MsgBox.h"
#include "MsgBox/MsgTip.h"
#include "RequestRecord/operation_data.h"
#include "RequestRecord/request_types.h"
#include "Util/clipboard.h"
#include "Util/report.h"
#include "Util/settings.h"
#include "Util/string_util.h"
#include "Util/user_context.h"
#include "Util/window_messages.h"
#include "devicelist/pad_center_req_adapter.h"
#include "duilib/Control/UILabel.h"
#include "duilib/Control/UIList.h"
#include "duilib/Layout/UILayouts.h"
#include "win/clock.h"
#include "win/process.h"
#include "win/utf.h"
#include "win/window.h"

using namespace DuiLib;
using adbtunnel::ADBConnectManager;

namespace adbui {
namespace {

constexpr const char* kSwitchOnAdb = "19";
constexpr int kSwitchFinished = 1;
constexpr uint64_t kClickGapMs = 2000;
constexpr DWORD kConnectedColour = 0xFF4060FF;
constexpr DWORD kIdleColour = 0xFF939399;
constexpr DWORD kRefusedColour = 0xFFE5484D;

std::wstring W(const std::string& s) { return zu::win::utf::Utf8ToWide(s); }
std::string U(const std::wstring& s) { return zu::win::utf::WideToUtf8(s); }

void Report(const char* keyword, const std::string& params = {}) {
  util::Report::Instance()->ReportStatInfo(keyword, params);
}

// Holds the one window object. The object can outlive its native window, which is why AdbWindow
// also asks IsWindow before handing it out.
std::unique_ptr<ADBUI>& Window() {
  static std::unique_ptr<ADBUI> window;
  return window;
}

}  // namespace

ADBUI::ADBUI(HWND mainWindow)
    : WndBaseUI(mainWindow, L"ADB/ADBUI.xml", L"ADB", WaitingRect{}, WS_POPUP, WS_EX_TOOLWINDOW) {
  // The skin's own text is saved before ApplySettings can overwrite it, so that an empty setting
  // brings it back.
  if (CControlUI* rule = m_pm.FindControl(L"rule_eidt")) skinRule_ = rule->GetText().GetData();
}

void ADBUI::ApplySettings() {
  CfgDtMgr* settings = CfgDtMgr::Instance();
  const std::string rule = settings->GetString(kRuleSetting, "");
  if (CControlUI* text = m_pm.FindControl(L"rule_eidt"))
    text->SetText(rule.empty() ? skinRule_.c_str() : W(rule).c_str());
  // The allowance is held between 1 and kMostPollSeconds, then turned into a count of timer ticks.
  // The division gives 0 when one period is longer than the allowance, so max keeps the limit at
  // one tick or more.
  const int seconds = std::clamp(settings->GetInt(kPollSecondsSetting, kDefaultPollSeconds), 1, kMostPollSeconds);
  pollLimit_ = std::max(1, static_cast<int>(seconds * 1000 / kPollPeriodMs));
}

ADBUI::~ADBUI() = default;

int ADBUI::RowCount() const {
  auto* list = dynamic_cast<CContainerUI*>(m_pm.FindControl(L"pad_list"));
  return list ? list->GetCount() : 0;
}

CControlUI* ADBUI::FindRow(const std::string& padCode) const {
  auto* list = dynamic_cast<CContainerUI*>(m_pm.FindControl(L"pad_list"));
  if (!list) return nullptr;
  const std::wstring code = W(padCode);
  for (int i = 0; i < list->GetCount(); ++i) {
    if (code == list->GetItemAt(i)->GetUserData().GetData()) return list->GetItemAt(i);
  }
  return nullptr;
}

CControlUI* ADBUI::AddRow(const std::string& padCode) {
  // A pad that already has a row gets that row back, so repeated answers for one code do not pile
  // up in the list.
  if (CControlUI* row = FindRow(padCode)) return row;
  auto* list = dynamic_cast<CContainerUI*>(m_pm.FindControl(L"pad_list"));
  CControlUI* row = list ? CreateControlFromXml(L"ADB/ADBPadItem.xml") : nullptr;
  if (!row) return nullptr;
  row->SetUserData(W(padCode).c_str());
  std::string name;
  {
    std::lock_guard<std::mutex> guard(lock_);
    auto it = entries_.find(padCode);
    if (it != entries_.end()) name = it->second.data.padName;
  }
  if (CControlUI* label = m_pm.FindSubControlByName(row, L"pad_name")) {
    label->SetText(W(name.empty() ? padCode : name).c_str());
  }
  list->Add(row);
  return row;
}

// Every status but kAdbConnected shows the row as disconnected; a refused host key differs only in
// label text and colour. The address is fetched only while connected, so the label empties and
// hides when the connection ends. A pad without a row is ignored.
void ADBUI::ShowRowState(const std::string& padCode, int status) {
  CControlUI* row = FindRow(padCode);
  if (!row) return;
  const bool connected = status == adbtunnel::kAdbConnected;
  const std::wstring address = connected ? ADBConnectManager::Instance()->GetAddress(padCode) : std::wstring();
  auto show = [&](const wchar_t* name, bool visible) {
    if (CControlUI* c = m_pm.FindSubControlByName(row, name)) c->SetVisible(visible);
  };
  show(L"connect_btn", !connected);
  show(L"disconnect_btn", connected);
  show(L"copy_btn", connected);
  if (auto* state = dynamic_cast<CLabelUI*>(m_pm.FindSubControlByName(row, L"state_label"))) {
    if (status == adbtunnel::kAdbHostKeyRefused) {
      // The server showed another key than the one first met: a changed or impersonated server.
      state->SetText(L"主机密钥已变更，已拒绝");
      state->SetTextColor(kRefusedColour);
    } else {
      state->SetText(connected ? L"已连接 ADB" : L"未连接 ADB");
      state->SetTextColor(connected ? kConnectedColour : kIdleColour);
    }
  }
  if (CControlUI* label = m_pm.FindSubControlByName(row, L"address_label")) {
    label->SetText(address.c_str());
    label->SetVisible(!address.empty());
  }
}

void ADBUI::RefreshList() {
  auto* list = dynamic_cast<CContainerUI*>(m_pm.FindControl(L"pad_list"));
  if (!list) return;
  // Goes backwards because RemoveAt moves the later rows down by one; a forward walk would skip
  // the row after each one removed.
  for (int i = list->GetCount() - 1; i >= 0; --i) {
    const std::string code = U(list->GetItemAt(i)->GetUserData().GetData());
    if (!ADBConnectManager::Instance()->IsConnected(code)) list->RemoveAt(i);
  }
  const int rows = list->GetCount();
  list->SetVisible(rows > 0);
  if (CControlUI* empty = m_pm.FindControl(L"empty_layout")) empty->SetVisible(rows == 0);
  if (CControlUI* count = m_pm.FindControl(L"device_count")) count->SetText(std::to_wstring(rows).c_str());
  if (CControlUI* start = m_pm.FindControl(L"start_btn")) start->SetEnabled(rows > 0);
  for (const wchar_t* name : {L"connect_all_btn", L"unconnect_all_btn"}) {
    if (CControlUI* c = m_pm.FindControl(name)) c->SetVisible(rows > 0);
  }
}

void ADBUI::ShowWaitingOnMain(bool show) {
  if (parentWnd_) ::PostMessageW(parentWnd_, kMsgShowWaiting, show ? 1 : 0, 0);
}

void ADBUI::ShowPads(const std::map<std::string, adbtunnel::AdbPadData>& pads) {
  {
    std::lock_guard<std::mutex> guard(lock_);
    padIds_.clear();
    std::map<std::string, AdbPadEntry> old;
    // The swap empties entries_ but keeps the earlier records at hand: pads in the new selection
    // get their info back below, and the others are dropped with the old map.
    old.swap(entries_);
    for (const auto& [code, data] : pads) {
      if (code.empty()) continue;
      padIds_.emplace(data.padId, code);
      if (entries_.count(code) != 0) continue;
      AdbPadEntry entry;
      entry.data = data;
      // A pad met before keeps its connection record.
      auto it = old.find(code);
      if (it != old.end()) entry.info = it->second.info;
      entries_[code] = entry;
    }
  }
  if (parentWnd_) ::EnableWindow(parentWnd_, FALSE);
  ApplySettings();
  RefreshList();
  ShowWindow(true);
  ShowWaitingOnMain(true);
  SendSwitchOn();
}

// Gives the ids still to be served as a comma-separated list such as "7,12". lock_ is held across
// the IsConnected calls and is not recursive, so nothing reached from there may take it again on
// this thread.
std::string ADBUI::PadsNotConnected() const {
  std::lock_guard<std::mutex> guard(lock_);
  std::string ids;
  for (const auto& [id, code] : padIds_) {
    if (ADBConnectManager::Instance()->IsConnected(code)) continue;
    if (!ids.empty()) ids += ",";
    ids += std::to_string(id);
  }
  return ids;
}

void ADBUI::SendSwitchOn() {
  const std::string ids = PadsNotConnected();
  if (ids.empty()) {
    ShowWaitingOnMain(false);
    return;
  }
  OPERATION_DATA* r = PadCenterReqAdpater::NewRecord(kReqBatchOperation, m_hWnd);
  if (!r) {
    ShowWaitingOnMain(false);
    MsgBoxParams box;
    box.parent = m_hWnd;
    box.text = L"请联系客服";
    box.title = L"数据异常";
    box.width = 300;
    box.height = 180;
    ShowMsgBox(box);
    return;
  }
  // Emptied before sending, so that a receipt from an earlier run cannot pass the emptiness test
  // in OperateServiceEvent. The record carries the member's address, and the reply handler reads
  // the member itself.
  receipt_.clear();
  r->AddParam("operationType", kSwitchOnAdb);
  r->AddParam("padIds", ids);
  r->AddParam("runId", util::StringU::Instance()->RandomDigits(32));
  r->result = &receipt_;
  PadCenterReqAdpater::Queue(r, true);
}

void ADBUI::SendPoll() {
  OPERATION_DATA* r = PadCenterReqAdpater::NewRecord(kReqOperationResult, m_hWnd);
  // A poll without a record is simply skipped; the timer keeps running and the next tick tries
  // again.
  if (!r) return;
  r->AddParam("receipt", receipt_);
  r->result = &switchState_;
  PadCenterReqAdpater::Queue(r, true);
}

// Asks only for pads that are still not connected. With none left, or no record to send, it
// reports the error, hides this window and enables the main one, which would otherwise stay
// disabled with nothing on screen to release it.
void ADBUI::SendSshInfos() {
  const std::string ids = PadsNotConnected();
  OPERATION_DATA* r = ids.empty() ? nullptr : PadCenterReqAdpater::NewRecord(kReqPadSshInfo, m_hWnd);
  if (!r) {
    ShowWaitingOnMain(false);
    MsgBoxParams box;
    box.parent = m_hWnd;
    box.text = L"数据异常，请重试";
    box.width = 300;
    box.height = 180;
    ShowMsgBox(box);
    ShowWindow(false);
    if (parentWnd_) ::EnableWindow(parentWnd_, TRUE);
    return;
  }
  r->AddParam("padIds", ids);
  r->AddParam("userId", std::to_string(util::CurrentUser().userId));
  // Sets the result type that OperateServiceEvent tests for before it reads the answer.
  r->result = std::vector<ADBSocketInfo>{};
  PadCenterReqAdpater::Queue(r, true);
}

// Each pad stands alone: a command that does not parse is logged and skipped, and the rest go on.
// The parsed record has to be stored before OnConnect runs, because OnConnect reads it back from
// entries_.
void ADBUI::OnSshInfos(const std::vector<ADBSocketInfo>& pads) {
  for (const ADBSocketInfo& pad : pads) {
    adbtunnel::AdbConnectionInfo info;
    std::string error;
    if (!adbtunnel::ParseSshCommand(pad.sshCommand, pad.sshPwd, info, &error)) {
      YXLOG_E("ADBUI::OnSshInfos %s: %s", pad.padCode.c_str(), error.c_str());
      continue;
    }
    {
      std::lock_guard<std::mutex> guard(lock_);
      auto it = entries_.find(pad.padCode);
      if (it == entries_.end()) continue;  // a pad this window did not ask for
      // The parser's record is new and has neither extra field filled, so both are carried over
      // before the old record is replaced.
      info.extra1 = it->second.info.extra1;
      info.extra2 = it->second.info.extra2;
      it->second.info = info;
    }
    // The row must exist before the connect starts, as ShowRowState drops a result for a pad that
    // has none.
    AddRow(pad.padCode);
    ShowRowState(pad.padCode, adbtunnel::kAdbClosed);
    OnConnect(pad.padCode);
  }
  auto* list = dynamic_cast<CContainerUI*>(m_pm.FindControl(L"pad_list"));
  const int rows = RowCount();
  if (list) list->SetVisible(rows > 0);
  if (CControlUI* empty = m_pm.FindControl(L"empty_layout")) empty->SetVisible(rows == 0);
  if (CControlUI* count = m_pm.FindControl(L"device_count")) count->SetText(std::to_wstring(rows).c_str());
  if (CControlUI* start = m_pm.FindControl(L"start_btn")) start->SetEnabled(rows > 0);
  for (const wchar_t* name : {L"connect_all_btn", L"unconnect_all_btn"}) {
    if (CControlUI* c = m_pm.FindControl(name)) c->SetVisible(rows > 0);
  }
}

// Each reply moves the chain on by one step. A null record counts as handled; only a request type
// not listed here is passed back as unhandled.
void ADBUI::OperateServiceEvent(OPERATION_DATA* record, bool& handled) {
  handled = true;
  if (!record) return;
  const bool ok = record->resultCode == 0;
  switch (record->requestType) {
    case kReqBatchOperation:
      // A success without a receipt is treated as a failure, since the polls would have nothing to
      // ask about.
      if (!ok || receipt_.empty()) {
        ShowWaitingOnMain(false);
        ShowMsgTip(m_hWnd, m_pm.GetFont(4), L"开启 ADB 失败，请重试", 2);
        return;
      }
      polls_ = 0;
      ::SetTimer(m_hWnd, kPollTimer, kPollPeriodMs, nullptr);
      return;
    // A failed or unfinished answer changes nothing here; the timer sends the next poll or ends
    // the wait.
    case kReqOperationResult:
      // A finished switch-on needs no further polls.
      if (ok && switchState_ == kSwitchFinished && polls_ < pollLimit_) {
        ::KillTimer(m_hWnd, kPollTimer);
        polls_ = 0;
        SendSshInfos();
      }
      return;
    case kReqPadSshInfo:
      ShowWaitingOnMain(false);
      if (ok && record->result.IsType<std::vector<ADBSocketInfo>>()) {
        OnSshInfos(record->result.AnyCast<std::vector<ADBSocketInfo>>());
      }
      return;
    default: handled = false;
  }
}

LRESULT ADBUI::HandleMessage(UINT msg, WPARAM wParam, LPARAM lParam) {
  if (msg == WM_TIMER && wParam == kPollTimer) {
    ++polls_;
    // The tick that reaches the limit sends no poll but goes on to the SSH details, even though no
    // finish was seen. With pollLimit_ at 3, ticks 1 and 2 poll and tick 3 moves on.
    if (polls_ < pollLimit_) {
      SendPoll();
    } else {
      ::KillTimer(m_hWnd, kPollTimer);
      polls_ = 0;
      SendSshInfos();
    }
    return 0;
  }
  if (msg == adbtunnel::kAdbConnectResultMessage) {
    // wParam carries a C string that this handler owns: it is copied and then released with free,
    // so the sender must allocate it with malloc or a relative and leave it alone after posting. A
    // null pointer becomes an empty code.
    char* code = reinterpret_cast<char*>(wParam);
    const std::string padCode = code ? code : "";
    std::free(code);
    const int status = static_cast<int>(lParam);
    const std::string params = "{\"padcode\" : \"" + padCode.substr(0, 100) + "\"}";
    if (status == adbtunnel::kAdbConnected) Report("adb_connected", params);
    if (status == adbtunnel::kAdbFinished) Report("adb_disconnected", params);
    ShowRowState(padCode, status);
    return 0;
  }
  return WndBaseUI::HandleMessage(msg, wParam, lParam);
}

// The record is copied under the lock and Connect is called after its release, so the manager
// never runs with lock_ held from here. An unknown code is ignored.
void ADBUI::OnConnect(const std::string& padCode) {
  adbtunnel::AdbConnectionInfo info;
  {
    std::lock_guard<std::mutex> guard(lock_);
    auto it = entries_.find(padCode);
    if (it == entries_.end()) return;
    info = it->second.info;
  }
  ADBConnectManager::Instance()->Connect(padCode, info);
}

void ADBUI::OnDisconnect(const std::string& padCode) { ADBConnectManager::Instance()->Disconnect(padCode); }

void ADBUI::OnCopy(const std::wstring& address) {
  const bool copied = util::ClipBoard::Instance()->SetClipboardText(address);
  ShowMsgTip(m_hWnd, m_pm.GetFont(4), copied ? L"复制成功" : L"复制失败", 2);
}

// Once the native window is gone AdbWindow returns null, and the next ShowAdbWindow builds a new
// object.
void ADBUI::HideAndDestroy() {
  ::KillTimer(m_hWnd, kPollTimer);
  if (::IsWindow(m_hWnd)) {
    ShowWindow(false);
    ::DestroyWindow(m_hWnd);
  }
}

void ADBUI::Notify(TNotifyUI& msg) {
  if (msg.sType != DUI_MSGTYPE_CLICK || !msg.pSender) return WndBaseUI::Notify(msg);
  const std::wstring name = msg.pSender->GetName().GetData();
  // Closing only hides the window: this branch disconnects no tunnel, and a later ShowAdbWindow
  // can use the same object again.
  if (name == L"close_btn") {
    ShowWindow(false);
    if (parentWnd_) ::EnableWindow(parentWnd_, TRUE);
    return;
  }
  if (name == L"start_btn") {
    Report("click_launch_commandtool");
    // A terminal for the user's adb; an argument list, never a shell.
    std::wstring command = L"x-terminal-emulator";
    STARTUPINFOW si{};
    PROCESS_INFORMATION pi{};
    // CreateProcessW wants a writable command line, hence the local string's own buffer. Nothing
    // waits for the terminal, so both handles are closed as soon as it has started.
    if (!::CreateProcessW(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi)) {
      ShowMsgTip(m_hWnd, m_pm.GetFont(4), L"启动cmd失败", 2);
    } else {
      ::CloseHandle(pi.hThread);
      ::CloseHandle(pi.hProcess);
    }
    return;
  }
  const uint64_t now = zu::win::clock::NowMs();
  if (name == L"connect_all_btn") {
    // Drops clicks that come too fast: after one accepted at 5000 ms, a click at 6500 is ignored
    // and one at 7000 goes through. An ignored click does not move the stored time, so steady
    // clicking cannot block the button for good.
    if (lastConnectAllMs_ != 0 && now - lastConnectAllMs_ < kClickGapMs) return;
    lastConnectAllMs_ = now;
    Report("click_adb_all_connect");
    auto* list = dynamic_cast<CContainerUI*>(m_pm.FindControl(L"pad_list"));
    for (int i = 0; list && i < list->GetCount(); ++i) OnConnect(U(list->GetItemAt(i)->GetUserData().GetData()));
    return;
  }
  if (name == L"unconnect_all_btn") {
    if (lastDisconnectAllMs_ != 0 && now - lastDisconnectAllMs_ < kClickGapMs) return;
    lastDisconnectAllMs_ = now;
    Report("click_adb_all_stop");
    // Each tunnel's run ends the adb connection to its own address; the user's other adb connections stay.
    auto* list = dynamic_cast<CContainerUI*>(m_pm.FindControl(L"pad_list"));
    for (int i = 0; list && i < list->GetCount(); ++i) {
      const std::string code = U(list->GetItemAt(i)->GetUserData().GetData());
      // Shown as closed at once, without waiting for the tunnel's result message as the single
      // disconnect button does.
      ShowRowState(code, adbtunnel::kAdbClosed);
      OnDisconnect(code);
    }
    return;
  }
  if (name == L"retry_btn") {
    loading_ = true;
    return;
  }
  if (name == L"connect_btn" || name == L"disconnect_btn" || name == L"copy_btn") {
    // The clicked button is not what identifies the pad; the climb stops at the first control with
    // user data, which for a list row is the code set in AddRow. Without such a parent the click
    // is dropped.
    CControlUI* row = msg.pSender;
    while (row && row->GetUserData().IsEmpty()) row = row->GetParent();
    if (!row) return;
    const std::string code = U(row->GetUserData().GetData());
    if (name == L"connect_btn") {
      Report("click_adb_connect");
      OnConnect(code);
    } else if (name == L"disconnect_btn") {
      OnDisconnect(code);
    } else if (CControlUI* address = m_pm.FindSubControlByName(row, L"address_label")) {
      OnCopy(address->GetText().GetData());
    }
    return;
  }
  WndBaseUI::Notify(msg);
}

ADBUI* AdbWindow() { return Window() && ::IsWindow(Window()->GetHWND()) ? Window().get() : nullptr; }

void ShowAdbWindow(HWND mainWindow, const std::map<std::string, adbtunnel::AdbPadData>& pads) {
  // Pads without a code are not counted, because ShowPads skips them too. A limit of 0 or less
  // means no limit; with a limit of 10, a choice of 11 is refused as a whole and not cut down to
  // 10.
  const auto coded = std::count_if(pads.begin(), pads.end(), [](const auto& pad) { return !pad.first.empty(); });
  if (coded == 0) return;
  const int most = CfgDtMgr::Instance()->GetInt(ADBUI::kMaxPadsSetting, 0);
  if (most > 0 && coded > most) {
    MsgBoxParams box;
    box.parent = mainWindow;
    box.text = L"一次最多为 " + std::to_wstring(most) + L" 台云手机开启 ADB，请减少勾选的云手机";
    box.width = 300;
    box.height = 180;
    ShowMsgBox(box);
    return;
  }
  if (!AdbWindow()) {
    // The assignment destroys any earlier object whose native window is gone, so the manager has
    // to be given the new pointer before ShowADBUI is called.
    Window() = std::make_unique<ADBUI>(mainWindow);
    ADBConnectManager::Instance()->SetWindowHost(Window().get());
  }
  ADBConnectManager::Instance()->ShowADBUI(pads);
}

}  // namespace adbui
