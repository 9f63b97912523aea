#include "playkit/Play/recovery_flow.h"

#include <json/json.h>

#include <cstdio>
#include <optional>

#include "PlaySingleApi.h"
#include "PlaySyncApi.h"
#include "Util/json_read.h"
#include "Util/json_text.h"
#include "Util/message_window.h"
#include "Util/text_convert.h"
#include "Util/window_messages.h"
#include "playkit/Play/VideoImage/video_image_ui.h"
#include "playkit/Play/connection_recovery.h"
#include "playkit/Play/handler_calls.h"
#include "playkit/Play/play_params.h"
#include "playkit/Play/play_settings.h"
#include "playkit/Play/play_texts.h"
#include "playkit/Play/task_key.h"
#include "playkit/PlayControl/play_control.h"
#include "playkit/PlayerManager/yun_player.h"
#include "playkit/Util/play_services.h"

using namespace DuiLib;

namespace {

// Disconnect codes the window acts on by number.
constexpr int kErrIdle = 0x30006;
constexpr int kErrPadDisabled = 0x30008;
constexpr int kErrSessionRefused = 0x3000D;
constexpr int kMainSendTimeoutMs = 5000;

}  // namespace

bool RecoveryFlow::SyncWithHandler() const { return calls_.SyncInSyncMode() != nullptr; }

void RecoveryFlow::EndWith(const std::wstring& text, HWND self) {
  sink_.leaveGroup();
  sink_.showBox(text);
  sink_.closeUnlessMacro(self);
}

void RecoveryFlow::Failed(int code, const std::wstring& text) {
  PLOG_E("play error,%d", code);
  counts_.Failed(code);
  if (counts_.TakeSessionRefusal(code)) {
    sink_.stopPlay();
    if (SyncWithHandler())
      calls_.SyncAnyMode()->OnGetNextPad(params_.padCode.c_str());
    else if (calls_.SingleAnyMode())
      calls_.SingleAnyMode()->OnGetNextPad();
    sink_.showLoading(true);
    PLOG_W("apass sessionId unvalid");
    return;
  }
  if (const std::optional<int> quick = counts_.TakeQuickReconnect(code)) {
    const int delay = *quick;
    PLOG_W("断开连接错误码:%d 延时%d毫秒进行重连", code, delay);
    // Runs only while the window exists and still plays this pad.
    const std::uint64_t generation = sink_.taskGeneration();
    CMessageWindow::Instance()->PostDelayedTask(sink_.hwnd(), static_cast<std::uint32_t>(delay),
                                                playkit::TaskKey(generation, playkit::DelayedTask::kReconnect),
                                                [this, generation] {
                                                  if (generation == sink_.taskGeneration()) ReconnectNow();
                                                });
    return;
  }
  if (ConnectNextWay()) return;
  if (counts_.WantsRefresh(code)) {
    PLOG_W("断开连接错误码:%d 开始刷新设备信息", code);
    if (StartRefresh()) return;
  }
  sink_.stopPlay();
  sink_.leaveGroup();
  const HWND self = sink_.hwnd();
  if (code == kErrIdle) {
    if (CControlUI* label = pm_.FindControl(_T("lab_reconnect_text"))) label->SetText(text.c_str());
    if (CControlUI* layout = pm_.FindControl(_T("reconnect_layout"))) layout->SetVisible(true);
    return;
  }
  const HWND mainWnd = reinterpret_cast<HWND>(DataManager::Instance()->mainWnd.load());
  if (code == kErrSessionRefused) {
    sink_.closeUnlessMacro(self);
    if (::IsWindow(mainWnd)) {
      DWORD_PTR answer = 0;
      // Another process: the window does not wait on it for ever.
      ::SendMessageTimeoutW(mainWnd, kMsgSessionInvalid, 1, 0, SMTO_NORMAL | SMTO_ABORTIFHUNG, kMainSendTimeoutMs,
                            &answer);
    } else {
      PLOG_E("error");
    }
    return;
  }
  // The pad id crosses to the main client as the message's number: no pointer leaves the process.
  if (code == kErrPadDisabled && ::IsWindow(mainWnd))
    ::PostMessageW(mainWnd, kMsgPlayDeviceRestarting, 1, static_cast<LPARAM>(params_.padId));
  sink_.showBox(counts_.RestartPending() ? playkit::PlayText(L"id_text_device_restarting") : text);
  sink_.closeUnlessMacro(self);
}

void RecoveryFlow::ReconnectNow() {
  PLOG_I("%s reconnecting", params_.padCode.c_str());
  sink_.stopPlay();
  sink_.beginPlay();
}

bool RecoveryFlow::ConnectNextWay() {
  if (!calls_.Single()) return false;
  auto session = sink_.session();
  CVideoImageUI* video = sink_.video();
  if (!session || !video) return false;
  auto* control = PlayControl::Instance();
  if (!control->CanConnectNextBy(params_.padCode, session->connectType)) return false;
  auto next = control->ConnectNextCode(params_.padCode, params_.padId, sink_.hwnd(), session->connectType, video);
  // The dropped session stays for the refresh, which compares its address.
  if (!next) return false;
  sink_.replaceSession(next);
  session.reset();  // the dropped session ends here
  return true;
}

bool RecoveryFlow::StartRefresh() {
  if (!SyncWithHandler() && !calls_.SingleAnyMode()) return false;
  if (!counts_.TakeRefresh()) return false;
  calls_.ReqPadInfo();
  return true;
}

std::wstring RecoveryFlow::FailedWithCode() const {
  wchar_t text[256];
  swprintf(text, 256, L"%ls %d", playkit::PlayText(L"id_text_playback_failed_error_code").c_str(),
           counts_.LastErrorCode());
  return text;
}

void RecoveryFlow::RefreshAnswered(const std::string& json) {
  counts_.RefreshAnswered();
  const HWND self = sink_.hwnd();
  Json::Value root;
  if (!util::ParseJson(json, root) || !root.isObject() || !root["code"].isNumeric()) {
    // An answer that cannot be read counts as a failed one.
    PLOG_E("%s", "refresh answer is not readable");
    root = Json::Value(Json::objectValue);
    root["code"] = -1;
  }
  const Json::Value& result = root["result"];
  if (util::json::Int(root, "code", -1) != 0) {
    if (counts_.Refreshes() <= 2 && StartRefresh()) return;
    // The service's text; without one the code the session ended with.
    const std::string reason = result.isString() ? result.asString() : std::string();
    EndWith(reason.empty() ? FailedWithCode() : ::Utf8ToWide(reason), self);
    return;
  }
  // The answer is the pad's connection information, as the launch text carries it.
  Json::Value info;
  if (result.isString()) {
    util::ParseJson(result.asString(), info);
  } else {
    info = result;
  }
  if (info.isObject()) {
    if (!info.isMember("padCode")) info["padCode"] = params_.padCode;
    PlayControl::Instance()->InitControlList(util::CompactJson(info));
  }
  auto session = sink_.session();
  if (!session) {
    EndWith(playkit::PlayText(L"id_text_playback_failed_object_destroyed"), self);
    return;
  }
  if (PlayControl::Instance()->HasNodeIp(params_.padCode, session->ConnectIp(), session->connectType)) {
    PLOG_W("设备域名相同重新获取设备信息 ");
    if (StartRefresh()) return;
    EndWith(FailedWithCode(), self);
    return;
  }
  PLOG_W("设备域名不同开始重新连接 ");
  sink_.stopPlay();
  sink_.beginPlay();
}
