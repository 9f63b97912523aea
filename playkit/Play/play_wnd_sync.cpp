// The play window as a window of the multi-window handler (group control).
#include <json/json.h>

#include <algorithm>

#include "playkit/Play/Setquality/setquality_ui.h"
#include "playkit/Play/delay_record.h"
#include "playkit/Play/play_settings.h"
#include "playkit/Play/play_ui_wnd.h"
#include "PlaySingleApi.h"
#include "PlaySyncApi.h"
#include "playkit/PlayerManager/yun_player.h"
#include "Util/json_text.h"
#include "Util/message_window.h"
#include "playkit/Util/play_services.h"
#include "Util/text_convert.h"

using namespace DuiLib;

bool PlayUIWnd::CreateSync(PlayWndHandler* handler, const LaunchInfo& launch) {
  // The handler goes in before Create, so whatever the window reports while it is being created
  // already has a receiver.
  calls_.SetSync(handler);
  return Create(nullptr, launch);
}

// The two handlers are tested separately, so a report reaches whichever is set and both if both
// are; with neither set it is dropped.
void PlayUIWnd::RaiseReport(const char* keyword, const std::string& params) {
  if (PlaySingleHandler* single = calls_.SingleAnyMode()) single->OnSendReport(keyword, params);
  if (PlayWndHandler* sync = calls_.SyncAnyMode()) sync->OnSendReport(keyword, params.c_str());
}

bool PlayUIWnd::IsConnected() {
  // The session is fetched once, so the null test and the read of connected concern the same
  // object. No session counts as not connected.
  auto session = Session();
  return session && session->connected.load();
}

void PlayUIWnd::ShowPadNames() {
  // A pad without a name shows its code twice: with padName empty and padCode "WS2", both the name
  // labels and the code labels read "WS2".
  const std::wstring name = ::Utf8ToWide(params_.padName.empty() ? params_.padCode : params_.padName);
  const std::wstring code = ::Utf8ToWide(params_.padCode);
  // The title bar and, in full screen, the top bar name the pad alike.
  for (const wchar_t* label : {L"lab_padName", L"lab_full_padName"})
    if (CControlUI* c = m_pm.FindControl(label)) c->SetText(name.c_str());
  for (const wchar_t* label : {L"lab_padCode", L"lab_full_padCode"})
    if (CControlUI* c = m_pm.FindControl(label)) c->SetText(code.c_str());
}

void PlayUIWnd::SwitchPad(const LaunchInfo& launch) { padSwitch_.SwitchPad(launch); }

void PlayUIWnd::SwitchDev(const std::string& launchText) { padSwitch_.SwitchDev(launchText); }

// The callbacks a pad switch runs on this window. They capture this, so the sink may not be called
// once the window is gone. Both leavePad and enterPad read params_.padCode at the moment they run:
// it must still be the old pad's code in the first and already the new one's in the second.
PadSwitch::Sink PlayUIWnd::PadSwitchSink() {
  return PadSwitch::Sink{
      .hwnd = [this] { return GetHWND(); },
      .leavePad =
          [this] {
            keys_.LiftHeldKeys();
            keys_.CloseEditor();
            StopPlay();
            // Unregistering looks up the pad by the code in params_, so params_ may be replaced
            // only after this step; otherwise the old pad's entry would stay behind.
            WndBridge::Instance()->Unregister(params_.padCode, this);
          },
      .enterPad =
          [this] {
            keys_.LoadPad(params_.padCode);
            answers_.ForgetPad();
            // The old pad's iOS layout is not the new pad's: its pad information decides again.
            if (iosAdvert_.Close()) pictureState_ = 0;
            ResetRecovery();
            WndBridge::Instance()->Register(params_.padCode, this);
          },
      .showNames = [this] { ShowPadNames(); },
      .beginPlay = [this] { BeginPlay(); },
  };
}

void PlayUIWnd::CloseForGroup() {
  // A repeated call ends here, because the first one sets closing_ below; so does a call for a
  // window that no longer exists.
  if (closing_.load() || !::IsWindow(GetHWND())) return;
  // The report reads the control_mode control and the quality level, so it goes out before
  // anything is hidden or closed.
  SendQualityReport();
  hostCommands_.HideSshWindow();
  // The pop-ups belong to the window and go with it; they only leave the screen here.
  if (CSetqualityUI* popup = quality_.Popup(); popup && popup->GetHWND()) ::ShowWindow(popup->GetHWND(), SW_HIDE);
  loading_.HideAway();
  ShowWindow(false, false);
  // Set just before Close, this stops a second pass through this method and keeps Location from
  // sending anything more.
  closing_ = true;
  Close(0);
}

void PlayUIWnd::Location(float longitude, float latitude) {
  // Only the first two of the eight slots carry data, longitude before latitude; the initializer
  // zeroes the rest. 10.5 and 20.25 give {10.5, 20.25, 0, 0, 0, 0, 0, 0}.
  const float values[8] = {longitude, latitude};
  auto session = Session();
  if (session && session->connected.load() && !closing_) session->view_sendInputLocation(values);
}

// A window whose reconnect layout was not found counts as one that is not showing it.
void PlayUIWnd::LeaveSyncHandler() { group_.LeaveHandler(reconnectLayout_ && reconnectLayout_->IsVisible()); }

// ---- The group's commands and the window's answers ----

void PlayUIWnd::CheckDevConnect(int interval) { group_.StartConnectCheck(GetHWND(), interval); }

// True means the timer was handled. The control state timer is consumed here whatever the check
// finds; other ids get the answer of hostCommands_.
bool PlayUIWnd::OnSyncTimer(UINT_PTR id) {
  if (id == kControlStateTimer) {
    CheckGroupConnected();
    return true;
  }
  return hostCommands_.OnTimer(id);
}

void PlayUIWnd::CheckGroupConnected() {
  // The loading display is taken away only when the group check returns true; on false it stays as
  // it is.
  if (group_.CheckConnected(GetHWND(), IsConnected())) ShowLoading(false);
}

void PlayUIWnd::SwitchDevToolTips(const std::string& previous, const std::string& next) {
  tips_.SetSwitchTexts(previous, next);
}

bool PlayUIWnd::ConfirmGroupClose() {
  return group_.ConfirmClose(GetHWND(), *this,
                             [this](const char* keyword, const std::string& params) { SendReport(keyword, params); });
}

void PlayUIWnd::SendQualityReport() {
  // The control may be missing from the skin; the report then gives controlMode 0, the same as for
  // a hidden one.
  const CControlUI* controlMode = m_pm.FindControl(_T("control_mode"));
  Json::Value report(Json::objectValue);
  report["padCode"] = params_.padCode;
  report["quality"] = quality_.Level();
  report["resolution"] = QualityName(quality_.Level());
  report["controlMode"] = controlMode && controlMode->IsVisible() ? 1 : 0;
  report["ctrl"] = DataManager::Instance()->syncMode.load() ? "sync" : "one";
  // Line breaks at the end of the text are cut off before sending, so the host gets the bare JSON
  // object.
  std::string text = util::CompactJson(report);
  while (!text.empty() && text.back() == '\n') text.pop_back();
  RaiseReport("padquality_report", text);
}
