/*
 * Starts the play windows, keeps track of them and cleans up after them; each runs in a host
 * process of its own unless group control plays the pad in this process. Play leads to SinglePlay,
 * which maps the pad's shared memory and starts the host; the host's packages come back through
 * the channel to OnRecvWndData and Dispatch, which update the records, pass requests on or call
 * the hooks. wndLock_ guards the windows, their states, the ending hosts and the waiting plays,
 * hooksLock_ the hooks and the group pointer, reportLock_ the reports. Packages are turned away
 * while active_ is false, and a host's end is settled in OnHostGone.
 */
#include "play_wnd_mgr.h"

#include <json/json.h>

#include <exception>
#include <optional>

#include "Log/yx_log.h"
#include "NetCore/data_manager.h"
#include "RequestRecord/window_hooks.h"
#include "PlayerManager/ios_ad_answer.h"
#include "PlayerManager/launch_params.h"
#include "PlayerManager/nodes_manager.h"
#include "PlayerManager/play_request_adapter.h"
#include "PlayerManager/show_sync_wnd_sz_mgr.h"
#include "PlayerManager/wnd_arrangement.h"
#include "PlayerManager/wnd_play_screenshot.h"
#include "PlayerManager/wnd_yun_player_mgr.h"
#include "SharedMemory/msg_mgr.h"
#include "PlaySlot/launch_file.h"
#include "PlaySlot/ordered_json.h"
#include "Util/json_read.h"
#include "Util/json_text.h"
#include "Util/message_window.h"
#include "Util/os_seam.h"
#include "Util/path.h"
#include "Util/report.h"
#include "Util/text_convert.h"
#include "PadStore/pad_data_manager.h"
#include "win/clock.h"
#include "win/display.h"
#include "win/process.h"
#include "win/window.h"

namespace {

constexpr const char* kTooManyToast = "最多只能同时控制8台云手机!";

MsgMgr* Channel() { return MsgMgr::Instance(); }

// The JSON object of a package, or false after logging the handler's name.
bool ObjectOf(const play::ReceivedPackage& p, const char* handler, Json::Value& out) {
  const std::string text(p.Text());
  // Valid JSON that is no object, such as a bare 5, fails too: callers read members by name, which
  // jsoncpp allows on objects only.
  if (util::ParseJson(text, out) && out.isObject()) return true;
  YXLOG_E("%s %s", text.c_str(), handler);
  return false;
}

// {"value": n} as sent by the host for numbers.
bool ValueOf(const play::ReceivedPackage& p, const char* handler, Json::Int64& out) {
  Json::Value v;
  if (!ObjectOf(p, handler, v)) return false;
  // A missing "value" reads as null, which is not integral, so it is refused like 3.5 or the
  // string "3"; out keeps what it held.
  if (!v["value"].isIntegral()) {
    YXLOG_E("%s %s", std::string(p.Text()).c_str(), handler);
    return false;
  }
  out = util::json::Int64(v, "value");
  return true;
}

}  // namespace

PlayWndMgr* PlayWndMgr::Instance() {
  static PlayWndMgr* instance = new PlayWndMgr();  // lives until the process ends
  return instance;
}

PlayWndMgr::PlayWndMgr() : wndPlayer_(std::make_unique<WndYunPlayerMgr>()) {
  // The handler may hold this for good, since Instance never deletes the manager. It is in place
  // before SinglePlay can add the first host, so no end goes unheard.
  hosts_.SetEnded([this](const std::string& padCode) { OnHostGone(padCode); });
}

// Receiver and launch sources are set before active_ and before the channel starts here: the first
// package then finds a receiver and passes the active_ check in OnRecvWndData.
void PlayWndMgr::Activate() {
  Channel()->SetReceiver([this](const play::ReceivedPackage& p) { OnRecvWndData(p); });
  play::SetLaunchSources(
      {[this] { return InSyncMode(); },
       [](const std::string& padCode) { return NodesManager::Instance()->GetControlListJson(padCode); }});
  active_.store(true);
  Channel()->Start();
}

// active_ drops first, so a package already under way is logged and dropped, and a waiting play
// that was already posted to the UI thread finds it false and does not start. Running hosts are
// left alone; CloseAll is what asks them to close.
void PlayWndMgr::Deactivate() {
  active_.store(false);
  {
    std::lock_guard<std::mutex> lock(wndLock_);
    playsAfterHost_.clear();
  }
  Channel()->SetReceiver(nullptr);
}

void PlayWndMgr::SetHooks(play::PlayWndHooks hooks) {
  std::lock_guard<std::mutex> lock(hooksLock_);
  hooks_ = std::move(hooks);
}

// Returns a copy, so hooks are called without hooksLock_ held. A hook can then call back into
// Hooks, Group or SetHooks without deadlocking; the price is that a copy taken earlier may still
// call a hook that was replaced since.
play::PlayWndHooks PlayWndMgr::Hooks() {
  std::lock_guard<std::mutex> lock(hooksLock_);
  return hooks_;
}

void PlayWndMgr::SetGroupControl(play::GroupPlayControl* group) {
  std::lock_guard<std::mutex> lock(hooksLock_);
  group_ = group;
}

// The lock covers the pointer, not the object behind it: a caller may still be using the group
// just after SetGroupControl(nullptr), so whoever registered it has to keep it alive that long.
play::GroupPlayControl* PlayWndMgr::Group() {
  std::lock_guard<std::mutex> lock(hooksLock_);
  return group_;
}

bool PlayWndMgr::InSyncMode() {
  auto* group = Group();
  return group && group->IsSyncMode();
}

void PlayWndMgr::SetHostProgram(const std::string& path) {
  std::lock_guard<std::mutex> lock(hooksLock_);
  hostProgram_ = path;
}

// Posting returns at once and works from any thread; without a main window no toast appears.
void PlayWndMgr::PostBusyToast() {
  if (HWND main = net::MainWindow()) PostMessageW(main, kBusyToastMessage, 0, 0);
}

// True means the pad's window was raised, a play was started, or SinglePlay holds the play until
// the pad's old host has ended. A record whose window no longer exists is dropped first, as it
// would otherwise stand in the way of a new start.
bool PlayWndMgr::Play(const PadInfo& pad) {
  if (HWND hwnd = GetWnd(pad.padCode)) {
    if (IsWindow(hwnd)) {
      ShowWindow(hwnd, SW_RESTORE);
      BringWindowToTop(hwnd);
      return true;
    }
    RemoveWnd(pad.padCode);
  }
  if (InSyncMode()) return StartGroupPlay(pad);
  return SinglePlay(pad);
}

bool PlayWndMgr::StartGroupPlay(const PadInfo& pad) {
  auto* group = Group();
  // InSyncMode saw a group a moment ago, but it may have been unregistered since, so the pointer
  // is fetched and tested anew.
  if (!group) return false;
  if (group->IsBusy()) {
    PostBusyToast();
    return false;
  }
  group->PlayInGroup(pad);
  group->OnPlaySessionStarted();
  return true;
}

bool PlayWndMgr::SinglePlay(const PadInfo& pad) {
  Channel()->Start();
  if (auto* group = Group(); group && group->IsBusy()) {
    PostBusyToast();
    return false;
  }
  // A mapping without a window belongs either to a host still starting or to one that is closing.
  // Only the second, marked by OnWndDestory, gets its play held back; otherwise the pad counts as
  // playing and the call is refused.
  if (Channel()->HasMap(pad.padCode)) {
    std::lock_guard<std::mutex> lock(wndLock_);
    // The watch is asked with wndLock_ held. It forgets a host before reporting its end, so while
    // it still knows the host, OnHostGone has yet to take this lock and collect the play stored
    // below. Asked outside the lock, the host could end in between and the play would wait for
    // nobody.
    if (endingHosts_.count(pad.padCode) && hosts_.Watches(pad.padCode)) {
      YXLOG_W("play of %s waits for its ending host", pad.padCode.c_str());
      // One play waits per pad, and a later request replaces it. The main window is kept with it
      // so that a play is not started for a window that has been replaced since.
      playsAfterHost_[pad.padCode] = {pad, net::MainWindow()};
      return true;
    }
    YXLOG_W("device is playing :%s", pad.padCode.c_str());
    return false;
  }
  if (GetPlayCount() >= kMaxPlayCount) {
    if (auto toast = Hooks().showToast) toast(kTooManyToast);
    return false;
  }
  std::wstring hostPath;
  {
    std::lock_guard<std::mutex> lock(hooksLock_);
    hostPath = Utf8ToWide(hostProgram_);
  }
  if (hostPath.empty()) util::Path::Instance()->GetPlayUIExePath(hostPath);
  if (hostPath.empty()) {
    YXLOG_E("play ui is null");
    return false;
  }
  const std::string launch = play::BuildLaunchParams({pad.padCode}, records_);
  if (launch.empty()) return false;
  // The memory is mapped before the host starts, and each failure from here on gives it back: a
  // mapping left behind would make HasMap refuse the pad as playing.
  if (!Channel()->MapDevMemory(pad.padCode)) {
    Channel()->RemoveMemoryMap(pad.padCode);
    return false;
  }
  const std::vector<std::string> arguments = play::HostArguments(pad.padCode, launch);
  if (arguments.empty()) {
    YXLOG_E("launch file of %s not written", pad.padCode.c_str());
    Channel()->RemoveMemoryMap(pad.padCode);
    records_.Remove(pad.padCode);
    return false;
  }
  // The program's name comes first, as the host reads its arguments after it.
  std::wstring commandLine = L"\"" + hostPath + L"\"";
  // The quotes keep an argument with spaces in one piece: the arguments a and b c are added as "a"
  // "b c".
  for (const std::string& a : arguments) commandLine += L" \"" + Utf8ToWide(a) + L"\"";
  STARTUPINFOW startup{};
  PROCESS_INFORMATION info{};
  // CreateProcessW may write into the command line it is given, which is why it gets the buffer of
  // a local, changeable string.
  if (!CreateProcessW(hostPath.c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                      &info)) {
    // Read before the clean-up, whose own system calls could replace the error.
    const DWORD error = GetLastError();
    play::RemoveLaunchFile(pad.padCode);
    Channel()->RemoveMemoryMap(pad.padCode);
    records_.Remove(pad.padCode);
    YXLOG_E("start process failed errcode:%ld", static_cast<long>(error));
    return false;
  }
  // Closing the handle does not affect the thread; it is just not needed here.
  CloseHandle(info.hThread);
  // The process handle stays with the watch: a host that dies unannounced is cleaned up.
  hosts_.Add(pad.padCode, info.hProcess);
  {
    std::lock_guard<std::mutex> lock(wndLock_);
    // A mark left by the pad's previous host would make SinglePlay take the new one for a host
    // about to end.
    endingHosts_.erase(pad.padCode);
  }
  if (auto* group = Group()) group->OnPlaySessionStarted();
  return true;
}

// Gives up the shared memory only; the window record, launch record and host watch stay until the
// window is reported destroyed or the host ends.
void PlayWndMgr::ClosePlayer(const std::string& padCode) {
  YXLOG_I("RemoveMemoryMap 2 %s", padCode.c_str());
  Channel()->RemoveMemoryMap(padCode);
}

// The lock covers just the two erases. The later steps take wndLock_ again through GetWnds, and
// locking a std::mutex twice in one thread deadlocks. Erasing comes first so that the count and
// the arrangement leave this window out.
void PlayWndMgr::RemoveWnd(const std::string& padCode) {
  YXLOG_I("RemoveWnd:%s", padCode.c_str());
  {
    std::lock_guard<std::mutex> lock(wndLock_);
    wnds_.erase(padCode);
    wndStates_.erase(padCode);
  }
  PlayRequestAdapter::Instance()->ForgetWindow(padCode);
  SendWndCount();
  if (auto closed = Hooks().wndClosed) closed(padCode);
  ArrangeIfAuto();
}

// Works on a copy of the records: when one of three windows went, the two left are each told 2.
void PlayWndMgr::SendWndCount() {
  const std::map<std::string, HWND> wnds = GetWnds();
  for (const auto& [pad, hwnd] : wnds)
    Channel()->SendNumber(pad, play::kMainWndCnt, static_cast<std::uint32_t>(wnds.size()));
}

// Called by the host watch for a host that closed in good order as well as for one that died
// without a word, so each step has to cope with things that are already gone.
void PlayWndMgr::OnHostGone(const std::string& padCode) {
  YXLOG_W("play host of %s ended", padCode.c_str());
  // The watch forgets an ended host before it reports it: a host watched for the pad now is a new one,
  // started since, whose launch file, mappings and record this clean-up must leave alone.
  if (hosts_.Watches(padCode)) return;
  play::RemoveLaunchFile(padCode);  // a host that ended before reading its launch file
  Channel()->RemoveMemoryMap(padCode);
  records_.Remove(padCode);
  {
    std::lock_guard<std::mutex> lock(reportLock_);
    reports_.erase(padCode);
  }
  bool known = false;
  {
    std::lock_guard<std::mutex> lock(wndLock_);
    // Only noted here, since RemoveWnd takes the same lock. When OnWndDestory has already removed
    // the window, known is false, and the count, the closed hook and the arrangement are not run a
    // second time.
    known = wnds_.count(padCode) != 0;
    wndStates_.erase(padCode);
  }
  if (known)
    RemoveWnd(padCode);
  else
    PlayRequestAdapter::Instance()->ForgetWindow(padCode);  // what it asked is not the next host's
  std::optional<PlayAfterHost> again;
  {
    std::lock_guard<std::mutex> lock(wndLock_);
    endingHosts_.erase(padCode);
    if (auto it = playsAfterHost_.find(padCode); it != playsAfterHost_.end()) {
      again = it->second;
      playsAfterHost_.erase(it);
    }
  }
  // A play asked while the host ended starts on the UI thread, where plays start, while the main window that
  // asked for it still stands and play management is active (not after a sign-out or a close of all plays).
  if (again && again->mainWindow && IsWindow(again->mainWindow))
    CMessageWindow::Instance()->PostTask(again->mainWindow, [this, play = *again] {
      // Everything is tested again when the task runs, because a sign-out or a new main window may
      // come between posting and running. Calling Play, not SinglePlay, lets the mode of that
      // moment decide and raises a window that exists by then.
      if (active_.load() && net::MainWindow() == play.mainWindow && IsWindow(play.mainWindow)) Play(play.pad);
    });
}

// A copy, so callers can walk it and call windows or hooks without the lock. Windows may close
// meanwhile, which is why the loops over it test IsWindow before they touch a handle.
std::map<std::string, HWND> PlayWndMgr::GetWnds() {
  std::lock_guard<std::mutex> lock(wndLock_);
  return wnds_;
}

HWND PlayWndMgr::GetWnd(const std::string& padCode) {
  std::lock_guard<std::mutex> lock(wndLock_);
  auto it = wnds_.find(padCode);
  return it == wnds_.end() ? nullptr : it->second;
}

void PlayWndMgr::ShowAll(bool show) {
  for (const auto& [pad, hwnd] : GetWnds())
    if (IsWindow(hwnd)) ShowWindow(hwnd, show ? SW_SHOW : SW_HIDE);
}

// HWND_TOPMOST lasts: the windows stay above ordinary ones even when inactive, whereas the
// HWND_TOP of RaiseShown moves them up once.
void PlayWndMgr::SetAllTopmost() {
  for (const auto& [pad, hwnd] : GetWnds())
    if (IsWindow(hwnd)) SetWindowPos(hwnd, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
}

void PlayWndMgr::BringToFront(const std::string& padCode) {
  HWND hwnd = GetWnd(padCode);
  if (!hwnd || !IsWindow(hwnd)) return;
  ShowWindow(hwnd, SW_RESTORE);
  BringWindowToTop(hwnd);
}

void PlayWndMgr::PostToAll(UINT msg, WPARAM wParam, LPARAM lParam) {
  for (const auto& [pad, hwnd] : GetWnds())
    if (IsWindow(hwnd)) PostMessageW(hwnd, msg, wParam, lParam);
}

// The larger number, not the sum, because a running host usually has both a window and a mapping.
// With three windows and four mappings the result is 4, which counts a host whose window has not
// been reported yet; kMaxPlayCount is thus kept while hosts are starting.
size_t PlayWndMgr::GetPlayCount() {
  size_t wnds = 0;
  {
    std::lock_guard<std::mutex> lock(wndLock_);
    wnds = wnds_.size();
  }
  return std::max(wnds, Channel()->GetMapCount());
}

// The mapping shows a host that is started but has no window yet; the window record shows a pad
// that plays without a mapping.
bool PlayWndMgr::IsPlaying(const std::string& padCode) {
  if (Channel()->HasMap(padCode)) return true;
  std::lock_guard<std::mutex> lock(wndLock_);
  return wnds_.count(padCode) != 0;
}

// In group mode true means only that the text was handed to the group, and a pad without a window
// gets false. Otherwise the result is the channel's.
bool PlayWndMgr::SendClipBoardText(const std::string& padCode, const std::string& text) {
  if (auto* group = Group(); group && group->IsSyncMode()) {
    if (!GetWnd(padCode)) return false;
    group->SendClipboardText(padCode, text);
    return true;
  }
  return Channel()->SendClipboardText(padCode, text);
}

void PlayWndMgr::OnSendScreenshot(const std::string& padCode, int rotation) {
  PadInfo pad;
  if (PadDataManager::Instance()->GetPadByCode(pad, padCode) != 0) {
    YXLOG_E("not find pad :%s", padCode.c_str());
    return;
  }
  // The hook is taken now, not when the batch ends, so a SetHooks in between does not change who
  // hears of this screenshot.
  auto done = [padCode, hook = Hooks().screenshotDone](int saved, int failed, int errorCode) {
    if (hook) hook(padCode, saved, failed, errorCode);
  };
  if (!WndPlaySCreenShot::Instance()->Start({pad.padId}, rotation, std::move(done)))
    YXLOG_W("screenshot of %s not started: a batch runs", padCode.c_str());
}

void PlayWndMgr::SendClipBoardTextOrder(const std::vector<std::string>& padCodes, const std::string& text) {
  if (auto* group = Group(); group && group->IsSyncMode()) {
    for (const auto& pad : padCodes) group->SendClipboardText(pad, text);
    return;
  }
  // Batches keep one long paste from holding the channel for every pad at once.
  for (size_t i = 0; i < padCodes.size(); i += kClipboardBatch)
    for (size_t j = i; j < std::min(padCodes.size(), i + kClipboardBatch); ++j)
      Channel()->SendClipboardText(padCodes[j], text);
}

void PlayWndMgr::SendVideo(const std::string& padCode, int kind, const char* data, int length) {
  if (auto* group = Group(); group && group->IsSyncMode()) return group->SendVideo(padCode, kind, data, length);
  Channel()->SendVideo(padCode, kind, data, length);
}

void PlayWndMgr::SendAudio(const std::string& padCode, int kind, const char* data, int length) {
  if (auto* group = Group(); group && group->IsSyncMode()) return group->SendAudio(padCode, kind, data, length);
  Channel()->SendAudio(padCode, kind, data, length);
}

void PlayWndMgr::SendHotKeyInfo(const std::string& front, const std::string& next) {
  // The two names differ in the case of their k. JSON names are case-sensitive, so the spelling is
  // part of the message format.
  const std::string text = play::OrderedJson().Add("hotkeyDevFront", front).Add("hotKeyDevNext", next).Text();
  auto* group = Group();
  for (const auto& [pad, hwnd] : GetWnds())
    if (!group || !group->HoldsWindow(pad)) Channel()->SendText(pad, play::kMainHotKeyInfo, text);
  // In-process windows have no host to send to and were skipped above; this one call reaches them
  // together.
  if (group) group->SwitchDevHotKeys(front, next);
}

// Empty when the foreground window is not a recorded play window, for example the main window or
// another program; the hot key handlers then do nothing.
std::string PlayWndMgr::FocusedPad() {
  const HWND focused = GetForegroundWindow();
  for (const auto& [pad, hwnd] : GetWnds())
    if (hwnd == focused) return pad;
  return {};
}

void PlayWndMgr::OnScreenshotHotKey() {
  const std::string pad = FocusedPad();
  if (pad.empty()) return;
  if (auto* group = Group(); group && group->HoldsWindow(pad))
    group->ScreenshotClick(pad);
  else
    Channel()->SendId(pad, play::kMainScreenshotClick);
  util::Report::Instance()->ReportStatInfo("screenhotkey_click_report", "");
}

void PlayWndMgr::OnPadSwitchHotKey(bool next) {
  const std::string pad = FocusedPad();
  if (pad.empty()) return;
  // Reported before the test for in-process windows, so a key press there is counted although it
  // switches nothing.
  util::Report::Instance()->ReportStatInfo(next ? "padxfcdialog_next_report" : "padxfcdialog_prev_report", "");
  // An in-process window of group control has no host to move to another pad, as its own buttons have none.
  if (auto* group = Group(); group && group->HoldsWindow(pad)) return;
  // As the window's own switch buttons: the first or last pad is said so in the window.
  GetNextPadInfo(pad, next);
}

bool PlayWndMgr::SendText(const std::string& padCode, std::int32_t id, const std::string& text) {
  return Channel()->SendText(padCode, id, text);
}

bool PlayWndMgr::SendNumber(const std::string& padCode, std::int32_t id, std::uint32_t value) {
  return Channel()->SendNumber(padCode, id, value);
}

bool PlayWndMgr::SendId(const std::string& padCode, std::int32_t id) { return Channel()->SendId(padCode, id); }

void PlayWndMgr::GetNextPadInfo(const std::string& padCode, bool next) {
  PadInfo current;
  if (PadDataManager::Instance()->GetPadByCode(current, padCode) != 0) {
    YXLOG_E("not find pad info :%s", padCode.c_str());
    return;
  }
  auto neighbour = Hooks().neighbourPad;
  // target holds a pad only once the hook has returned true, which is why IsPlaying stands last in
  // the condition.
  PadInfo target;
  // A neighbour already playing elsewhere cannot take this window.
  if (!neighbour || !neighbour(padCode, next, target) || IsPlaying(target.padCode)) {
    // The window shows "id_text_playback_failed_no_playable_device_found" (first or last pad).
    if (HWND hwnd = GetWnd(padCode); hwnd && IsWindow(hwnd)) PostMessageW(hwnd, kNoNeighbourMessage, next ? 1 : 0, 0);
    return;
  }
  SendNextPadInfo(padCode, target.padId);
}

// -1 cancels a pending switch. The id is stored before the flag, so OnWndDestory, which tests the
// flag first, finds the matching id. The switch is not tied to a pad: the next window destroyed
// takes it.
void PlayWndMgr::SetPendingNextPad(std::int64_t padId) {
  nextPadId_.store(padId);
  pendingNextPad_.store(padId != -1);
}

// Takes a running host over to another pad without starting a new process. The window record and
// the watch are moved only after the message went out, so on failure the old pad keeps both and
// just the new pad's mapping is taken back.
bool PlayWndMgr::SendNextPadInfo(const std::string& oldPadCode, std::int64_t newPadId) {
  PadInfo pad;
  if (PadDataManager::Instance()->GetPadById(pad, newPadId) != 0) {
    YXLOG_E("unfind device, %d", static_cast<int>(newPadId));
    return false;
  }
  const std::string launch = play::BuildLaunchParams({pad.padCode}, records_);
  if (launch.empty()) {
    YXLOG_E("play control info error");
    return false;
  }
  if (!Channel()->MapDevMemory(pad.padCode)) {
    Channel()->RemoveMemoryMap(pad.padCode);
    return false;
  }
  // Sent under the old code, by which the host is still known; the new one applies from the
  // renaming below.
  const bool sent = SendText(oldPadCode, play::kMainSwitchDev, launch);
  YXLOG_I("ReplaceWndCode=======%s,%s==========", oldPadCode.c_str(), pad.padCode.c_str());
  if (!sent) {
    Channel()->RemoveMemoryMap(pad.padCode);
    return false;
  }
  // The host's window plays the new pad from here on: it is found under the new code.
  hosts_.Rename(oldPadCode, pad.padCode);
  MoveWndRecord(oldPadCode, pad.padCode);
  // OnWndCreate sends the window count to every code in these records, so the old one must not
  // stay among them.
  records_.Remove(oldPadCode);
  if (auto switched = Hooks().padSwitched) switched(oldPadCode, pad.padCode);
  YXLOG_I("SendNewPadInfo end");
  return true;
}

// Returns null and changes nothing when the old code has no window, so repeating a move that was
// already made has no effect; ReplaceWnd relies on this to stop early.
HWND PlayWndMgr::MoveWndRecord(const std::string& oldPadCode, const std::string& newPadCode) {
  HWND hwnd = nullptr;
  {
    std::lock_guard<std::mutex> lock(wndLock_);
    auto it = wnds_.find(oldPadCode);
    if (it == wnds_.end()) return nullptr;
    hwnd = it->second;
    wnds_.erase(it);
    wnds_[newPadCode] = hwnd;
    auto state = wndStates_.find(oldPadCode);
    // Written even when the old code had no state: a state left under the new code from an earlier
    // window would otherwise pass for this one's.
    wndStates_[newPadCode] = state == wndStates_.end() ? WndState{} : state->second;
    if (state != wndStates_.end()) wndStates_.erase(oldPadCode);
  }
  {
    // wndLock_ is released by now. The two locks are taken one after the other here, not nested,
    // so there is no lock order to keep.
    std::lock_guard<std::mutex> lock(reportLock_);
    if (auto it = reports_.find(oldPadCode); it != reports_.end()) {
      reports_[newPadCode] = it->second;
      reports_.erase(oldPadCode);
    }
  }
  // The window keeps its key mapping state for the pad it plays now.
  PlayRequestAdapter::Instance()->MoveWindow(oldPadCode, newPadCode);
  return hwnd;
}

void PlayWndMgr::ReplaceWnd(const std::string& oldPadCode, const std::string& newPadCode) {
  const HWND hwnd = MoveWndRecord(oldPadCode, newPadCode);
  if (!hwnd) return;
  YXLOG_I("ReplaceWnd %s,%s", oldPadCode.c_str(), newPadCode.c_str());
  // The old pad's small windows go with it.
  if (auto closed = Hooks().wndClosed) closed(oldPadCode);
  if (IsWindow(hwnd)) BringWindowToTop(hwnd);
}

void PlayWndMgr::OnRecvRightBarState(const std::string& padCode, bool shown) {
  YXLOG_I("padCode:%s rightbar:%s", padCode.c_str(), shown ? "1" : "0");
  std::lock_guard<std::mutex> lock(wndLock_);
  wndStates_[padCode].rightBar = shown ? 1 : 0;
}

void PlayWndMgr::OnRecvScreenDirectState(const std::string& padCode, int screenDirect) {
  YXLOG_I("padCode:%s screen direct:%d", padCode.c_str(), screenDirect);
  bool turned = false;
  {
    std::lock_guard<std::mutex> lock(wndLock_);
    // The lookup creates a state if there is none, so a direction that arrives ahead of the
    // window's own message is kept.
    int& held = wndStates_[padCode].screenDirect;
    turned = held != screenDirect;
    held = screenDirect;
  }
  if (auto hook = Hooks().screenDirect) hook(padCode, screenDirect);
  // A repeated report changes nothing in the layout, and arranging again would pull back windows
  // the user has moved.
  if (turned) ArrangeIfAuto();
}

// 1 for shown, 0 for hidden, -1 when nothing is recorded for the pad.
int PlayWndMgr::RightBarState(const std::string& padCode) {
  std::lock_guard<std::mutex> lock(wndLock_);
  auto it = wndStates_.find(padCode);
  return it == wndStates_.end() ? -1 : it->second.rightBar;
}

int PlayWndMgr::ScreenDirect(const std::string& padCode) {
  std::lock_guard<std::mutex> lock(wndLock_);
  auto it = wndStates_.find(padCode);
  return it == wndStates_.end() ? -1 : it->second.screenDirect;
}

void PlayWndMgr::ArrangeWnds() {
  RECT area{};
  if (!SystemParametersInfoW(SPI_GETWORKAREA, 0, &area, 0)) {
    YXLOG_E("no work area to arrange the play windows in");
    return;
  }
  // Both lists grow in step, so index i means the same window in each and in the rectangles made
  // from them. The loop below counts on ArrangeRects returning no more rectangles than there are
  // windows.
  std::vector<HWND> wnds;
  std::vector<bool> landscape;
  for (const auto& [pad, hwnd] : GetWnds()) {
    if (!IsWindow(hwnd)) continue;
    wnds.push_back(hwnd);
    // A window that has not told its direction yet stands upright, as it opens.
    landscape.push_back(ScreenDirect(pad) == 1);
  }
  const int perRow =
      util::os::IniGetInt(util::Path::Instance()->GetSystemIniPath(), "System Settings", "RankRowCnt", -1);
  const std::vector<RECT> rects = play::ArrangeRects(area, landscape, perRow);
  for (size_t i = 0; i < rects.size(); ++i) {
    // SetWindowPos does not bring back a minimized window, so it is restored before it is placed.
    if (IsIconic(wnds[i])) ShowWindow(wnds[i], SW_RESTORE);
    PostMessageW(wnds[i], kClearMinSizeMessage, 0, 0);
    const RECT& r = rects[i];
    // The call wants a width and a height, not corners: left 960 and right 1440 make a width of
    // 480. The flags leave stacking order and focus as they are.
    SetWindowPos(wnds[i], nullptr, r.left, r.top, r.right - r.left, r.bottom - r.top, SWP_NOZORDER | SWP_NOACTIVATE);
  }
}

void PlayWndMgr::ArrangeIfAuto() {
  // Read from the file at each call, so a changed setting takes effect with the next window event.
  // Only 1 turns it on; a missing entry gives -1 and counts as off.
  if (util::os::IniGetInt(util::Path::Instance()->GetSystemIniPath(), "System Settings", "AutoRank", -1) == 1)
    ArrangeWnds();
}

void PlayWndMgr::OnWndCreatePackage(const std::string& padCode, const std::string& text) {
  Json::Value v;
  if (!util::ParseJson(text, v) || !v.isObject() || !v["value"].isIntegral()) {
    YXLOG_E("%s OnWndCreate", text.c_str());
    return;
  }
  // Window handles are valid across processes, so the host can send its own as a plain number.
  OnWndCreate(padCode, reinterpret_cast<HWND>(static_cast<std::intptr_t>(util::json::Int64(v, "value"))));
}

void PlayWndMgr::OnWndCreate(const std::string& padCode, HWND hwnd) {
  {
    std::lock_guard<std::mutex> lock(reportLock_);
    reports_[padCode] = {hwnd, zu::win::clock::NowMs(), CDataManager::Instance()->CopyUserRecord().userId};
  }
  // Before the first window is reported, packages pass wndPlayer_ by; nothing here turns this off
  // again.
  wndPlayerReady_.store(true);
  size_t count = 0;
  {
    std::lock_guard<std::mutex> lock(wndLock_);
    wnds_[padCode] = hwnd;
    // Taken under the same lock as the insertion, so it includes this window and no later change.
    count = wnds_.size();
  }
  auto* group = Group();
  if (group && group->MainPadCode() == padCode)
    if (auto note = Hooks().clipNote) note(padCode, hwnd);
  if (!InSyncMode()) {
    for (const auto& pad : records_.Codes())
      Channel()->SendNumber(pad, play::kMainWndCnt, static_cast<std::uint32_t>(count));
  }
  // A new window starts with key mapping off; the pad's saved mapping is switched on in it.
  PlayRequestAdapter::Instance()->SwitchOnSavedMapping(padCode);
  // Raises the maximum without a lock. A failed exchange loads the current value into seen: with
  // count 3 and seen 2, if another thread stores 4 first, seen becomes 4, the loop ends and 4
  // stays.
  size_t seen = maxWndCount_.load();
  while (count > seen && !maxWndCount_.compare_exchange_weak(seen, count)) {
  }
  ArrangeIfAuto();
}

void PlayWndMgr::OnWndDestory(const std::string& padCode) {
  // Marked before the window is forgotten, so a play that no longer finds the window finds the mark.
  if (hosts_.Watches(padCode)) {
    std::lock_guard<std::mutex> lock(wndLock_);
    endingHosts_.insert(padCode);
  }
  RemoveWnd(padCode);
  YXLOG_I("----------Msg_Wnd_Destory:%s *******", padCode.c_str());
  // The exchange hands a pending switch to one window only, even if two are destroyed at the same
  // moment.
  if (pendingNextPad_.exchange(false)) {
    const std::int64_t next = nextPadId_.exchange(-1);
    SendNextPadInfo(padCode, next);
  }
}

void PlayWndMgr::OnRecvWndData(const play::ReceivedPackage& package) {
  if (!active_.load()) {
    YXLOG_E("MsgPackage is failed");
    return;
  }
  // A handler that throws, for instance on a JSON value of the wrong type, costs this one package;
  // the exception does not reach the channel that called.
  try {
    // True from wndPlayer_ means it has dealt with the package, and Dispatch does not see it.
    if (wndPlayerReady_.load() &&
        wndPlayer_->OnRecvWndData(package.PadCode(), package.Id(), std::string(package.Text())))
      return;
    Dispatch(package);
  } catch (const std::exception& ex) {
    YXLOG_E("%s", ex.what());
  }
}

void PlayWndMgr::Dispatch(const play::ReceivedPackage& p) {
  const std::string& pad = p.PadCode();
  // One copy serves the whole package. In the cases that parse an object, parsing comes before the
  // hook test, so a malformed package is logged even when no hook is set.
  const play::PlayWndHooks hooks = Hooks();
  auto* requests = PlayRequestAdapter::Instance();
  Json::Value o;
  Json::Int64 value = 0;
  switch (p.Id()) {
    case play::kHostReport:
      if (ObjectOf(p, "OnSendReport", o))
        util::Report::Instance()->ReportStatInfo(util::json::String(o, "keyword"), util::json::String(o, "params"));
      break;
    case play::kHostWndCreated: OnWndCreatePackage(pad, std::string(p.Text())); break;
    case play::kHostWndDestroyed: OnWndDestory(pad); break;
    case play::kHostCameraInput:
      if (ObjectOf(p, "OnSendSensorCameraInput", o) && hooks.cameraInput)
        hooks.cameraInput(pad, util::json::Int(o, "inputtype"), util::json::Int(o, "state"),
                          util::json::Int(o, "width"), util::json::Int(o, "height"));
      break;
    case play::kHostAudioInput:
      if (ObjectOf(p, "OnSendSensorAudioInput", o) && hooks.audioInput)
        hooks.audioInput(pad, util::json::Int(o, "inputtype"), util::json::Int(o, "state"));
      break;
    case play::kHostPlayInfo:
      if (ObjectOf(p, "OnGatherPlayInfo", o)) {
        if (hooks.gatherPlayInfo)
          hooks.gatherPlayInfo(pad, util::json::String(o, "strPlayStatus"), util::json::String(o, "strPadType"));
        // Stands outside the hook test, since the session is reported whether or not a device list
        // listens.
        requests->ReportPlaySession(pad, util::json::String(o, "strPlayStatus"), util::json::String(o, "strPadType"));
      }
      break;
    case play::kHostNextPadInfo:
      // 1 asks for the next pad, any other number for the previous one.
      if (ValueOf(p, "OnSendGetNextPadInfo", value)) GetNextPadInfo(pad, value == 1);
      break;
    case play::kHostNeedSession: requests->ReqRefreshSessionId(pad); break;
    case play::kHostScreenshot:
      if (ValueOf(p, "OnSendScreenshot", value)) OnSendScreenshot(pad, static_cast<int>(value));
      break;
    case play::kHostSyncWndSizeToast:
      if (ValueOf(p, "OnShowSyncWindowSizeToast", value))
        ShowSyncWndSzMgr::Instance()->SaveShowSyncWndSz(pad, GetWnd(pad), value != 0);
      break;
    case play::kHostIosAd:
      if (ValueOf(p, "OnSendGetIOSAD", value))
        Channel()->SendIosAdAnswer(pad, play::IosAdAnswer(static_cast<int>(value)));
      break;
    case play::kHostListKeyMapping:
      // The host's number is the id's low 32 bits; the store has the whole id.
      if (ValueOf(p, "OnSendListKeyMapping", value)) requests->ReqListKeyMapping(pad);
      break;
    case play::kHostReqPadInfo:
      if (ValueOf(p, "OnSendReqGetPadInfo", value)) requests->ReqGetPadInfo(pad, value != 0);
      break;
    case play::kHostBatchAddApp:
      if (hooks.batchAddApp) hooks.batchAddApp(pad);
      break;
    case play::kHostLiveStream:
      if (ObjectOf(p, "OnSendLiveStream", o) && hooks.liveStream)
        hooks.liveStream(pad, util::json::Int(o, "inputtype"), util::json::Int(o, "width"),
                         util::json::Int(o, "height"));
      break;
    // Nothing is moved here: SendNextPadInfo renamed the records when it sent the switch, so an
    // unknown pad is merely logged.
    case play::kHostNextPadCodeOk: {
      PadInfo info;
      if (PadDataManager::Instance()->GetPadByCode(info, pad) != 0) YXLOG_E("not find dev padCode:%s", pad.c_str());
      break;
    }
    case play::kHostClipboardClick:
      if (ObjectOf(p, "OnSendOnClipBoardClick", o) && hooks.clipboardWindow)
        hooks.clipboardWindow(pad, util::json::Int64(o, "padId"), util::json::Int(o, "screenDirect"));
      break;
    case play::kHostRightBarState:
      if (ValueOf(p, "OnRecvRightBarState", value)) OnRecvRightBarState(pad, value != 0);
      break;
    case play::kHostScreenDirect:
      if (ValueOf(p, "OnRecvScreenDirectState", value)) OnRecvScreenDirectState(pad, static_cast<int>(value));
      break;
    case play::kHostRemoveMap: Channel()->RemoveMemoryMap(pad); break;
    case play::kHostDeepReboot:
      // The host names the pad as {"padId"}.
      if (ObjectOf(p, "OnSendDeepReboot", o) && hooks.deepReboot)
        hooks.deepReboot(pad, o.isMember("padId") ? util::json::Int64(o, "padId") : util::json::Int64(o, "value"));
      break;
    case play::kHostReqSshInfo: requests->ReqSshInfo(pad); break;
    // A host's window is a pad of its own: the mapping is saved for that pad only.
    case play::kHostSaveKeyMapping: requests->ReqSaveKeyMapping(pad, std::string(p.Text()), false); break;
    default:
      if (wndPlayerReady_.load()) wndPlayer_->OnRecvWndData(pad, p.Id(), std::string(p.Text()));
      break;
  }
}

// The waiting plays go first, or the end of a closing host would start its pad again. The process
// id test leaves out windows without a watched host, such as those of group control in this
// process. WM_CLOSE is posted, so the windows may still stand when this returns, and their records
// go as the hosts report back or end.
void PlayWndMgr::CloseAll() {
  {
    std::lock_guard<std::mutex> lock(wndLock_);
    playsAfterHost_.clear();
  }
  for (const auto& [pad, hwnd] : GetWnds())
    if (hosts_.ProcessId(pad) != 0 && IsWindow(hwnd)) PostMessageW(hwnd, WM_CLOSE, 0, 0);
}
