#include "play_mgr.h"

#include "PlaySlot/ordered_json.h"
#include "PlaySlot/play_package.h"
#include "host_msg_mgr.h"

using play::OrderedJson;

namespace {
MsgMgr* Channel() { return MsgMgr::Instance(); }
}  // namespace

void PlayMgr::Run(HINSTANCE instance, const std::string& launchText) {
  InitUI(instance);
  InitSdk();
  Play(launchText);
  MessageLoop();
  DeInitSdk();
  Channel()->Exit();
}

void PlayMgr::OnWndCreate(HWND hwnd, const std::string& padCode) {
  if (padCode.empty()) {
    Channel()->StayClosed();
    return;
  }
  Channel()->Start(this, padCode);
  Channel()->QueueNumber(play::kHostWndCreated, static_cast<std::int64_t>(reinterpret_cast<std::intptr_t>(hwnd)));
}

void PlayMgr::OnWndDestory() {
  Channel()->StopCommands();
  Channel()->QueueId(play::kHostWndDestroyed);
}

void PlayMgr::OnGetNextPad() { Channel()->QueueId(play::kHostNeedSession); }
void PlayMgr::OnSendScreenshot(int rotation) { Channel()->QueueNumber(play::kHostScreenshot, rotation); }

void PlayMgr::OnSendOnClipBoardClick(std::int64_t padId, int screenDirect) {
  Channel()->QueueText(play::kHostClipboardClick,
                       OrderedJson().Add("padId", Json::Int64(padId)).Add("screenDirect", screenDirect).Text());
}

void PlayMgr::OnSendPadIds(std::int64_t padId) {
  Channel()->QueueText(play::kHostPadIds, OrderedJson().Add("padIds", Json::Int64(padId)).Text());
}

void PlayMgr::OnReqSSHInfo() { Channel()->QueueId(play::kHostReqSshInfo); }
void PlayMgr::OnSendListKeyMapping(int padId) { Channel()->QueueNumber(play::kHostListKeyMapping, padId); }
void PlayMgr::OnSendText(const std::string& text) { Channel()->QueueText(play::kHostText, text); }
void PlayMgr::OnReserved() {}
void PlayMgr::OnSendReqGetPadInfo(bool flag) { Channel()->QueueNumber(play::kHostReqPadInfo, flag ? 1 : 0); }

void PlayMgr::OnSendConnectState(bool connected) {
  Channel()->QueueText(play::kHostConnectState, OrderedJson().Add("connect", connected).Text());
}

void PlayMgr::OnSendSensorAudioInput(int inputType, int state) {
  Channel()->QueueText(play::kHostAudioInput, OrderedJson().Add("inputtype", inputType).Add("state", state).Text());
}

void PlayMgr::OnSendSensorCameraInput(int inputType, int state, int width, int height) {
  Channel()->QueueText(
      play::kHostCameraInput,
      OrderedJson().Add("inputtype", inputType).Add("state", state).Add("width", width).Add("height", height).Text());
}

void PlayMgr::OnRecvNextPadCodeOK() { Channel()->QueueId(play::kHostNextPadCodeOk); }
void PlayMgr::OnSendGetNextPadInfo(bool next) { Channel()->QueueNumber(play::kHostNextPadInfo, next ? 1 : 0); }
void PlayMgr::OnShowSyncWindowSizeToast(int value) { Channel()->QueueNumber(play::kHostSyncWndSizeToast, value); }

void PlayMgr::OnSendDeepReboot(std::int64_t padId) {
  Channel()->QueueText(play::kHostDeepReboot, OrderedJson().Add("padId", Json::Int64(padId)).Text());
}

void PlayMgr::OnSendDeepRebootResult(const std::string& text) {
  Channel()->QueueText(play::kHostDeepRebootResult, text);
}
void PlayMgr::OnSendReset() { Channel()->QueueId(play::kHostReset); }
void PlayMgr::OnSendScreenshotRequest() { Channel()->QueueId(play::kHostScreenshot); }

void PlayMgr::OnSendReport(const std::string& keyword, const std::string& params) {
  Channel()->QueueText(play::kHostReport, OrderedJson().Add("keyword", keyword).Add("params", params).Text());
}

void PlayMgr::OnGatherPlayInfo(const std::string& playStatus, const std::string& padType) {
  Channel()->QueueText(play::kHostPlayInfo,
                       OrderedJson().Add("strPlayStatus", playStatus).Add("strPadType", padType).Text());
}

void PlayMgr::OnSendGetIOSAD(int screenDirect) { Channel()->QueueNumber(play::kHostIosAd, screenDirect); }

void PlayMgr::OnSwitchDevice(const std::string& newPadCode) {
  Channel()->Exit();
  Channel()->Start(this, newPadCode);
}

void PlayMgr::OnRecvRightBarState(int shown) { Channel()->QueueNumber(play::kHostRightBarState, shown); }
void PlayMgr::OnRecvScreenDirectState(int screenDirect) {
  Channel()->QueueNumber(play::kHostScreenDirect, screenDirect);
}
void PlayMgr::OnSendBatchAddApp() { Channel()->QueueId(play::kHostBatchAddApp); }

void PlayMgr::OnSendLiveStream(int inputType, int width, int height) {
  Channel()->QueueText(play::kHostLiveStream,
                       OrderedJson().Add("inputtype", inputType).Add("width", width).Add("height", height).Text());
}

void PlayMgr::OnSendSaveKeyMapping(const std::string& json) { Channel()->QueueText(play::kHostSaveKeyMapping, json); }
