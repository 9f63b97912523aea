#include "sync_play_wnd_mgr.h"

#include "Log/yx_log.h"
#include "RequestRecord/window_hooks.h"
#include "PlayerManager/PlayShowWnd/PlayShowWnd.h"
#include "PlayerManager/main_bridge.h"
#include "PlayerManager/play_wnd_mgr.h"
#include "PlayerManager/show_sync_wnd_sz_mgr.h"
#include "SyncPlay/yun_play_manager.h"
#include "Util/language.h"
#include "Util/message_window.h"
#include "Util/report.h"
#include "Util/text_convert.h"
#include "PadStore/pad_data_manager.h"
#include "win/window.h"

namespace {

std::string Text(const char* text) { return text ? std::string(text) : std::string(); }

// A switch button's tip: its name, and the hot key that does the same when there is one.
std::string SwitchTip(const char* id, const char* fallback, const std::string& hotKey) {
  std::string name = util::LookupText(id);
  if (name.empty() || name == id) name = fallback;
  return hotKey.empty() ? name : name + " " + hotKey;
}

HWND LiveMainWindow() {
  HWND main = net::MainWindow();
  return main && IsWindow(main) ? main : nullptr;
}

}  // namespace

bool SyncPlayWndMgr::Play(const std::string& skinPath, HINSTANCE instance, const std::string& launchText) {
  PlayWndHandler::Play(::Utf8ToWide(skinPath).c_str(), instance, launchText);
  // The main page hears which pad's window opened.
  const int windows = GetAmount();
  if (windows == 1) play::MainBridge::Instance().PadWindowNotice(GetMainPlayPadId(), 1);
  if (windows == 2) play::MainBridge::Instance().PadWindowNotice(GetSecondPlayPadId(), 0);
  return true;
}

void SyncPlayWndMgr::SwitchDevHotKeys(const std::string& previous, const std::string& next) {
  const std::string previousTip = SwitchTip("id_text_play_pre_dev", "上一台", previous);
  const std::string nextTip = SwitchTip("id_text_play_next_dev", "下一台", next);
  MainUpdateSwitchDevBtnToolTip(previousTip.c_str(), nextTip.c_str());
}

void SyncPlayWndMgr::OnUiThread(const std::string& padCode, std::function<void()> task) {
  HWND wnd = PlayWndMgr::Instance()->GetWnd(padCode);
  if (!wnd) return;
  CMessageWindow::Instance()->PostTask(wnd, std::move(task));
}

void SyncPlayWndMgr::SendTouchEvent(int action, int pointerCount, int* x, int* y, float* values) {
  YunPlayManager::Instance()->SendTouchEvent(action, pointerCount, x, y, values);
}

void SyncPlayWndMgr::SendMouseTouchEvent(const PlayTouchRecord& record) {
  YunPlayManager::Instance()->SendPadTouchEvent(record.video.right - record.video.left,
                                                record.video.bottom - record.video.top, record.code, record.x, record.y,
                                                record.rotation);
}

// The group takes single-point touches only.
void SyncPlayWndMgr::SendMultiTouchEvent(const PlayTouchRecord&, const PlayTouchPoint*, int) {}

void SyncPlayWndMgr::SendInputAccelerometer(float x, float y, float z) {
  YunPlayManager::Instance()->SendAccelerometer(x, y, z);
}

void SyncPlayWndMgr::SendInputString(const char* text, int length) {
  if (text && length > 0) YunPlayManager::Instance()->SendInputString(text, length);
}

void SyncPlayWndMgr::SendClipperEvent(std::int64_t, const char* data, int length) {
  if (data && length > 0) YunPlayManager::Instance()->SendClipperEvent(data, length);
}

void SyncPlayWndMgr::OnSendSensorCameraInput(const char* padCode, int inputType, int state, int width, int height) {
  if (auto hook = PlayWndMgr::Instance()->Hooks().cameraInput) hook(Text(padCode), inputType, state, width, height);
}

void SyncPlayWndMgr::OnSendSensorAudioInput(const char* padCode, int inputType, int state) {
  if (auto hook = PlayWndMgr::Instance()->Hooks().audioInput) hook(Text(padCode), inputType, state);
}

void SyncPlayWndMgr::SendKeyEvent(int action, int keyCode) {
  YunPlayManager::Instance()->SendKeyEvent(action, keyCode);
}

void SyncPlayWndMgr::GetControlState(int* count) {
  if (count) *count = YunPlayManager::Instance()->CountOfflinePads();
}

void SyncPlayWndMgr::OnNotConnectDevChecked(bool checked) {
  if (HWND main = LiveMainWindow()) PostMessageW(main, kBusyNoticeMessage, checked ? 1 : 0, 0);
  play::MainBridge::Instance().ClearBusyMark();
}

void SyncPlayWndMgr::OnMainPadChange(std::int64_t padId, const std::string& padCode, bool connected) {
  const std::int64_t mainPadId = GetMainPlayPadId();
  YunPlayManager::Instance()->OnPadConnectState(padCode, connected ? 0 : 1, 0);
  if (connected) return;
  play::MainBridge::Instance().PadWindowNotice(padId, padId == mainPadId ? 1 : 0);
  // The main pad's window closing ends group control.
  if (padId == mainPadId) YunPlayManager::Instance()->StopAsync();
}

void SyncPlayWndMgr::OnSendOnClipBoardClick(HWND hwnd, const char* padCode, std::int64_t, int) {
  if (auto hook = PlayWndMgr::Instance()->Hooks().clipNote) hook(Text(padCode), hwnd);
}

void SyncPlayWndMgr::OnSendPadIds(const char* padCode, const char* text, int role) {
  if (role != 0) {
    if (auto hook = PlayWndMgr::Instance()->Hooks().padIds) hook(Text(padCode), Text(text));
    return;
  }
  HWND wnd = PlayWndMgr::Instance()->GetWnd(Text(padCode));
  if (HWND main = LiveMainWindow())
    PostMessageW(main, kPadIdCopyMessage, wnd ? reinterpret_cast<WPARAM>(wnd) : static_cast<WPARAM>(-1), 0);
}

void SyncPlayWndMgr::OnReqSSHInfo(const char* padCode) { PlayRequestAdapter::Instance()->ReqSshInfo(Text(padCode)); }

void SyncPlayWndMgr::OnCopyToRemoteRes(std::int64_t padId, int result) {
  if (!PlayShowWnd::Instance()->HasNote()) return;
  PadInfo pad;
  if (PadDataManager::Instance()->GetPadById(pad, padId) != 0) {
    YXLOG_E("not find dev:%lld", static_cast<long long>(padId));
    return;
  }
  YunPlayManager::Instance()->OnRecvCopyToRemoteRes(pad.padCode, result);
}

void SyncPlayWndMgr::OnSendBatchAddApp() { PlayWndMgr::Instance()->ArrangeWnds(); }

void SyncPlayWndMgr::OnSendLiveStream(const char* padCode, int inputType, int width, int height) {
  if (auto hook = PlayWndMgr::Instance()->Hooks().liveStream) hook(Text(padCode), inputType, width, height);
}

// The window raises it when its pad has no session id: it needs a fresh one.
void SyncPlayWndMgr::OnGetNextPad(const char* padCode) {
  PlayRequestAdapter::Instance()->ReqRefreshSessionId(Text(padCode));
}

void SyncPlayWndMgr::OnRestartSync(const char* padCode) {
  if (padCode && *padCode) YunPlayManager::Instance()->RestartOfflinePads();
}

void SyncPlayWndMgr::OnShowSyncWindowSizeToast(const char* padCode, bool show) {
  const std::string code = Text(padCode);
  ShowSyncWndSzMgr::Instance()->SaveShowSyncWndSz(code, PlayWndMgr::Instance()->GetWnd(code), show);
}

// The window's number is the id's low 32 bits; the store has the whole id.
void SyncPlayWndMgr::OnSendListKeyMapping(const char* padCode, int) {
  PlayRequestAdapter::Instance()->ReqListKeyMapping(Text(padCode));
}

// The main pad's mapping applies to the group it controls; the second pad's only to itself.
void SyncPlayWndMgr::OnSendSaveKeyMapping(const char* padCode, const std::string& json) {
  std::string main;
  GetMainPlayPadCode(main);
  PlayRequestAdapter::Instance()->ReqSaveKeyMapping(Text(padCode), json, !main.empty() && Text(padCode) == main);
}

void SyncPlayWndMgr::OnRefreshSession(const char* padCode, int number, const char*) {
  std::string main;
  GetMainPlayPadCode(main);
  YXLOG_I("refresh session %s %d main:%d", Text(padCode).c_str(), number, Text(padCode) == main ? 1 : 0);
  PlayRequestAdapter::Instance()->ReqRefreshSessionId(Text(padCode));
}

void SyncPlayWndMgr::OnSendReqGetPadInfo(const char* padCode, bool flag) {
  PlayRequestAdapter::Instance()->ReqGetPadInfo(Text(padCode), flag);
}

void SyncPlayWndMgr::OnRecvRightBarState(const char* padCode, bool shown) {
  PlayWndMgr::Instance()->OnRecvRightBarState(Text(padCode), shown);
}

void SyncPlayWndMgr::OnRecvScreenDirectState(const char* padCode, int screenDirect) {
  PlayWndMgr::Instance()->OnRecvScreenDirectState(Text(padCode), screenDirect);
}

void SyncPlayWndMgr::OnRecvReboot(const char* padCode, int) {
  PadInfo pad;
  if (PadDataManager::Instance()->GetPadByCode(pad, Text(padCode)) != 0) {
    YXLOG_E("not find pad :%s", Text(padCode).c_str());
    return;
  }
  HWND main = LiveMainWindow();
  if (!main) return;
  // Valid during the call only: the main window copies it.
  const std::string id = std::to_string(pad.padId);
  const bool iosGrade5 = pad.padType == "IOS" && pad.padGrade == "5";
  SendMessageW(main, kRebootPadMessage, reinterpret_cast<WPARAM>(id.c_str()),
               iosGrade5 ? reinterpret_cast<LPARAM>(pad.padCode.c_str()) : 0);
}

void SyncPlayWndMgr::OnRecvReset(const char* padCode, int) {
  PadInfo pad;
  if (PadDataManager::Instance()->GetPadByCode(pad, Text(padCode)) != 0) {
    YXLOG_E("not find pad :%s", Text(padCode).c_str());
    return;
  }
  // The whole id: the main window reads 64 bits.
  if (HWND main = LiveMainWindow()) SendMessageW(main, kResetPadMessage, static_cast<WPARAM>(pad.padId), 0);
}

void SyncPlayWndMgr::OnSendScreenshot(const char* padCode, int, int rotation) {
  PlayWndMgr::Instance()->OnSendScreenshot(Text(padCode), rotation);
}

void SyncPlayWndMgr::OnSendReport(const char* keyword, const char* params) {
  if (keyword && *keyword) util::Report::Instance()->ReportStatInfo(keyword, Text(params));
}

void SyncPlayWndMgr::OnGatherPlayInfo(const char* padCode, const char* playStatus, const char* padType) {
  // The device list hears it as it does from a host's window.
  if (auto hook = PlayWndMgr::Instance()->Hooks().gatherPlayInfo) hook(Text(padCode), Text(playStatus), Text(padType));
  PlayRequestAdapter::Instance()->ReportPlaySession(Text(padCode), Text(playStatus), Text(padType));
}

void SyncPlayWndMgr::OnWndCreate(const char* padCode, HWND hwnd) {
  if (padCode) PlayWndMgr::Instance()->OnWndCreate(padCode, hwnd);
}

void SyncPlayWndMgr::RemoveWnd(const char* padCode) {
  if (padCode) PlayWndMgr::Instance()->RemoveWnd(padCode);
}

void SyncPlayWndMgr::ReplacePad(const char* oldPadCode, const char* newPadCode) {
  if (newPadCode && *newPadCode) PlayWndMgr::Instance()->ReplaceWnd(Text(oldPadCode), newPadCode);
}

void SyncPlayWndMgr::OnSecondPadClosed(std::int64_t padId, const char* padCode) {
  play::MainBridge::Instance().PadWindowNotice(padId, 0);
  // The pad, now without a window, gets the group's input again.
  if (padCode && *padCode) YunPlayManager::Instance()->AddToGroup(padCode);
}

void SyncPlayWndMgr::MainListKeyMapping(const std::string& padCode, const std::string& json) {
  OnUiThread(padCode, [this, padCode, json] { PlayWndHandler::MainListKeyMapping(padCode.c_str(), json); });
}

void SyncPlayWndMgr::MainSaveKeyMapping(const std::string& padCode, int result) {
  OnUiThread(padCode, [this, padCode, result] { PlayWndHandler::MainSaveKeyMapping(padCode.c_str(), result); });
}

void SyncPlayWndMgr::MainSwitchKeyMapping(const std::string& padCode) {
  OnUiThread(padCode, [this, padCode] { PlayWndHandler::MainSwitchKeyMapping(padCode.c_str()); });
}

void SyncPlayWndMgr::MainUpdateApassSessionIdInfo(const std::string& padCode, const std::string& json) {
  OnUiThread(padCode, [this, padCode, json] { PlayWndHandler::MainUpdateApassSessionIdInfo(padCode.c_str(), json); });
}

void SyncPlayWndMgr::MainGetPadInfo(const std::string& padCode, const std::string& json) {
  OnUiThread(padCode, [this, padCode, json] { PlayWndHandler::MainGetPadInfo(padCode.c_str(), json); });
}

void SyncPlayWndMgr::MainUpdateSShInfo(const std::string& padCode, const std::string& json) {
  OnUiThread(padCode, [this, padCode, json] { PlayWndHandler::MainUpdateSShInfo(padCode.c_str(), json); });
}
