// What the play window does with the events of its stream session: a failed or dropped connection goes
// to its recovery flow, the control right and control time to the control right, the two clipboards to
// the clipboards and the host's session answers to their part; the pad's requests for microphone and
// camera and its delays are the window's.

#include <cstdio>
#include <string>

#include "MsgBox/MsgBox.h"
#include "playkit/Play/VideoImage/video_image_ui.h"
#include "playkit/Play/play_settings.h"
#include "playkit/Play/play_ui_wnd.h"
#include "playkit/Play/task_key.h"
#include "PlaySingleApi.h"
#include "PlaySyncApi.h"
#include "playkit/PlayerManager/sdk_error_text.h"
#include "playkit/PlayerManager/yun_player.h"
#include "playkit/Util/play_services.h"
#include "Util/text_convert.h"
#include "Util/window_messages.h"

using namespace DuiLib;

namespace {

constexpr int kBoxWidth = 300;
constexpr int kBoxHeight = 180;
std::wstring gLastBoxText;  // UI thread only

}  // namespace

bool PlayUIWnd::SyncWithHandler() const { return calls_.SyncInSyncMode() != nullptr; }

void PlayUIWnd::LeaveGroup() { group_.LeaveGroup(); }

// Safe after a box: the window is looked at only while its handle lives.
void PlayUIWnd::CloseUnlessMacro(HWND self) {
  if (::IsWindow(self) && !params_.macroMode) Close(0);
}

std::wstring PlayUIWnd::LastBoxText() { return gLastBoxText; }

bool PlayUIWnd::ShowBox(const std::wstring& text, const std::wstring& title, bool withCancel) {
  gLastBoxText = text;
  MsgBoxParams box;
  box.parent = ::IsWindowVisible(GetHWND()) ? GetHWND() : nullptr;
  box.text = text;
  box.title = title;
  box.kind = withCancel ? 4 : 0;
  box.width = kBoxWidth;
  box.height = kBoxHeight;
  return ShowMsgBox(box);
}

void PlayUIWnd::OnStreamConnected(int controlMode) {
  PLOG_I("%s connected, control mode %d", params_.padCode.c_str(), controlMode);
  if (reconnectLayout_) reconnectLayout_->SetVisible(false);
  if (!DataManager::Instance()->syncMode.load()) ShowLoading(false);
  OnRecvControlAuthChange(controlMode);
}

void PlayUIWnd::OnStreamDisconnected(int errorCode) { OnDisconnected(errorCode); }

void PlayUIWnd::OnDisconnected(int code) {
  ShowControlMode(false);  // nothing is controlled while the pad is away, reconnecting or not
  const std::string text = GetSdkErrorText(code);
  const std::string padCode = params_.padCode;
  PopupErrorMsg(code, ::Utf8ToWide(text));
  // The window may be gone after its box: only copies from here on.
  ReportStreamMetric("view_receive_disconnect", code, text, padCode);
}

void PlayUIWnd::PopupErrorMsg(int code, const std::wstring& text) { recoveryFlow_.Failed(code, text); }

void PlayUIWnd::OnRecvRefreshResult(const std::string& json) { recoveryFlow_.RefreshAnswered(json); }

RecoveryFlow::Sink PlayUIWnd::RecoveryFlowSink() {
  return RecoveryFlow::Sink{
      .hwnd = [this] { return GetHWND(); },
      .session = [this] { return Session(); },
      .replaceSession = [this](std::shared_ptr<YunPlayer> next) { session_.Set(std::move(next)); },
      .video = [this] { return video_.Video(); },
      .stopPlay = [this] { StopPlay(); },
      .beginPlay = [this] { BeginPlay(); },
      .showLoading = [this](bool shown) { ShowLoading(shown); },
      .leaveGroup = [this] { LeaveGroup(); },
      .showBox = [this](const std::wstring& text) { ShowBox(text); },
      .closeUnlessMacro = [this](HWND self) { CloseUnlessMacro(self); },
      .taskGeneration = [this] { return taskGeneration_; },
  };
}

void PlayUIWnd::OnRecvControlAuthChangeNotify(int state) { control_.Notice(state); }

void PlayUIWnd::ShowControlMode(bool shown) { control_.ShowMode(shown); }

void PlayUIWnd::OnRecvControlAuthChange(int state) { control_.Changed(state); }

ControlRight::Sink PlayUIWnd::ControlRightSink() {
  return ControlRight::Sink{
      .hwnd = [this] { return GetHWND(); },
      .session = [this] { return Session(); },
      .qualityLevel = [this] { return quality_.Level(); },
      .keyMappingOn = [this] { return keys_.On(); },
      .awaitGroup =
          [this] {
            if (!loading_.Made() && !group_.Loaded()) ShowLoading(true);  // the group already loaded shows none
          },
      .showBox = [this](const std::wstring& text, const std::wstring& title,
                        bool withCancel) { return ShowBox(text, title, withCancel); },
      .closeUnlessMacro = [this](HWND self) { CloseUnlessMacro(self); },
  };
}

void PlayUIWnd::ResetRecovery() {
  taskGeneration_ = playkit::NewTaskGeneration();
  recovery_.Reset();
}

void PlayUIWnd::OnRecvMicRequest(int type, int state) { calls_.AudioInput(type, state); }

void PlayUIWnd::OnRecvCameraRequest(int type, int state, int width, int height) {
  cameraType_ = type;
  cameraWidth_ = width;
  cameraHeight_ = height;
  calls_.CameraInput(type, state, width, height);
}

void PlayUIWnd::OnCameraRequest(int type, int state, int width, int height) {
  OnRecvCameraRequest(type, state, width, height);
}

void PlayUIWnd::OnAudioRequest(int type, int state) { OnRecvMicRequest(type, state); }

void PlayUIWnd::OnNetworkDelay(int ms) { OnRecvNetworkDelay(ms); }

void PlayUIWnd::OnRecvNetworkDelay(int ms) {
  delays_.Add(ms, !DataManager::Instance()->syncMode.load(), params_.netLimitTime);
}

void PlayUIWnd::OnControlRequest(int /*value*/) { OnRecvControlRequest(); }

void PlayUIWnd::OnRecvControlRequest() { control_.Requested(); }

void PlayUIWnd::OnControlTime(int seconds) { OnRecvControlTime(seconds); }

void PlayUIWnd::OnRecvControlTime(int seconds) { control_.TimeLeft(seconds); }

void PlayUIWnd::OnCopyToRemoteResult(int result) { clipboards_.PasteResult(result); }

void PlayUIWnd::OnRecvCopyFromRemote(const std::string& json) { clipboards_.FromPad(json); }

void PlayUIWnd::OnRecvClipBoardText(const std::string& text) { clipboards_.ToPad(text); }

void PlayUIWnd::ClipboardText(const std::string& text) { OnRecvClipBoardText(text); }

void PlayUIWnd::PadInfo(const std::string& json) { answers_.PadInfo(json); }

void PlayUIWnd::SessionInfo(const std::string& json) { answers_.SessionInfo(json); }

void PlayUIWnd::OnNoSession(const std::string& reason) { answers_.NoSession(reason); }

SessionAnswers::Sink PlayUIWnd::SessionAnswersSink() {
  return SessionAnswers::Sink{
      .hwnd = [this] { return GetHWND(); },
      .session = [this] { return Session(); },
      .stopPlay = [this] { StopPlay(); },
      .beginPlay = [this] { BeginPlay(); },
      .showLoading = [this](bool shown) { ShowLoading(shown); },
      .leaveGroup = [this] { LeaveGroup(); },
      .showBox = [this](const std::wstring& text) { ShowBox(text); },
      .closeUnlessMacro = [this](HWND self) { CloseUnlessMacro(self); },
      .padTypeKnown = [this] { ApplyIosLayout(); },
      .refreshPending = [this] { return recovery_.RefreshPending(); },
      .refreshAnswered = [this](const std::string& json) { OnRecvRefreshResult(json); },
  };
}

bool PlayUIWnd::OnSessionEventTimer(UINT_PTR id) {
  if (id == kVideoRelayoutTimer) {
    ::KillTimer(GetHWND(), kVideoRelayoutTimer);
    video_.Relayout();
    return true;
  }
  return false;
}
