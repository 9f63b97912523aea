// The play window's notifications: clicks go to its buttons, double clicks to full screen, the record
// clock's tick to the record bar, the tool bar's hover to its tips.
#include <string>

#include "playkit/Play/play_ui_wnd.h"
#include "PlaySyncApi.h"  // Group control
#include "playkit/PlayerManager/yun_player.h"

using namespace DuiLib;

void PlayUIWnd::Notify(TNotifyUI& msg) {
  if (msg.pSender) {
    const CDuiString name = msg.pSender->GetName();
    if (msg.sType == DUI_MSGTYPE_CLICK && buttons_.OnClick(name)) return;
    if (msg.sType == DUI_MSGTYPE_DBCLICK) {
      if (fullScreen_.OnDoubleClickNotice(name)) return;
    }
    if (msg.sType == DUI_MSGTYPE_TIMER && name == _T("lab_time")) return recording_.ShowClock();
    if (msg.sType == DUI_MSGTYPE_MOUSEENTER && toolBars_.ToolBar() && msg.pSender->GetParent() &&
        msg.pSender->GetParent()->GetName() == _T("vlay_toolbar"))
      return tips_.ShowFor(GetHWND(), msg.pSender);
  }
  WindowImplBase::Notify(msg);
}

bool PlayUIWnd::PadConnected() {
  auto session = Session();
  return session && session->connected.load();
}

WindowButtons::Sink PlayUIWnd::WindowButtonsSink() {
  return WindowButtons::Sink{
      .hwnd = [this] { return GetHWND(); },
      .report = [this](const std::string& keyword, const std::string& params) { SendReport(keyword, params); },
      .padType = [this] { return answers_.PadType(); },
      .padConnected = [this] { return PadConnected(); },
      .sendKey = [this](int action, int code) { SendKey(action, code); },
      .recording = [this] { return IsRecording(); },
      .closeByUser = [this] { CloseByUser(); },
      .reconnect =
          [this] {
            StopPlay();
            BeginPlay();
            if (IsSyncMain()) calls_.SyncAnyMode()->OnRestartSync(params_.padCode.c_str());  // Group control
          },
      // A window opened to record a macro records the input with the screen.
      .startRecording = [this] { recording_.Start(video_.Video(), params_.showRecord ? Session() : nullptr); },
      .togglePauseRecording = [this] { recording_.TogglePause(); },
      .stopRecording = [this] { StopRecording(); },
  };
}

void PlayUIWnd::CloseByUser() {
  if (!ConfirmGroupClose()) return;  // Group control: the window may be gone
  SendQualityReport();
  if (!params_.macroMode) Close(0);
}

void PlayUIWnd::SetZOrder(HWND insertAfter) { buttons_.SetZOrder(insertAfter); }

void PlayUIWnd::SendReport(const std::string& keyword, const std::string& params) {
  RaiseReport(keyword.c_str(), params);
}
