#include "playkit/Play/control_right.h"

#include <cstdio>

#include "PlaySingleApi.h"
#include "PlaySyncApi.h"
#include "playkit/Play/connection_recovery.h"
#include "playkit/Play/group_control.h"
#include "playkit/Play/handler_calls.h"
#include "playkit/Play/play_params.h"
#include "playkit/Play/play_settings.h"
#include "playkit/Play/play_texts.h"
#include "playkit/PlayerManager/yun_player.h"
#include "playkit/Util/play_services.h"

using namespace DuiLib;

namespace {

constexpr int kScriptModeFromToolBar = 16;

void SetVisible(CPaintManagerUI& pm, const wchar_t* name, bool visible) {
  if (CControlUI* c = pm.FindControl(name)) c->SetVisible(visible);
}

}  // namespace

void ControlRight::Notice(int state) {
  PLOG_W("OnRecvControlAuthChangeNotify:%d", state);
  if (state != 0 && state != 1 && state != 2) return;
  // A notice posted before the session dropped comes too late to show control.
  auto session = sink_.session();
  ShowMode(state != 1 && session && session->connected.load());
}

void ControlRight::ShowMode(bool shown) {
  SetVisible(pm_, L"control_mode", shown);
  SetVisible(pm_, L"full_control_mode", shown);
}

void ControlRight::Changed(int state) {
  Notice(state);
  const HWND hwnd = sink_.hwnd();
  auto session = sink_.session();
  if (session && session->connected.load() && session->DataSource()) session->SetVideoLevel(sink_.qualityLevel());
  ::SetTimer(hwnd, kVideoRelayoutTimer, 40, nullptr);
  const bool sync = DataManager::Instance()->syncMode.load();
  if (PlayWndHandler* group = calls_.SyncInSyncMode()) {
    group->OnMainPadChange(params_.padId, params_.padCode, true);
  } else if (calls_.SingleAnyMode() && DataManager::Instance()->scriptMode.load()) {
    calls_.SingleAnyMode()->OnSendConnectState(true);
  }
  // Only the multi-window handler has the script-mode callback.
  if (sink_.keyMappingOn() && calls_.SyncAnyMode())
    calls_.SyncAnyMode()->OnSendScriptMode(kScriptModeFromToolBar, "", "mode-script");
  if (sync && params_.wndRole == 0) {
    sink_.awaitGroup();
    ::SetTimer(hwnd, GroupControl::kControlStateTimer, 0, nullptr);
  }
  recovery_.ConnectionBack();  // the pad is back, from a restart too
}

void ControlRight::Requested() {
  const HWND self = sink_.hwnd();
  if (::GetForegroundWindow() != self) {
    FLASHWINFO flash{sizeof(FLASHWINFO), self, FLASHW_ALL | FLASHW_TIMERNOFG, 0, 0};
    ::FlashWindowEx(&flash);
  }
  const bool accepted = sink_.showBox(playkit::PlayText(L"id_text_device_being_controlled"),
                                      playkit::PlayText(L"id_text_prompt"), /*withCancel=*/true);
  if (!::IsWindow(self)) return;
  if (auto session = sink_.session(); session && session->DataSource())
    session->DataSource()->replyControlRequest(accepted ? 1 : 0);
}

void ControlRight::TimeLeft(int seconds) {
  char report[128];
  std::snprintf(report, sizeof(report), "云手机的剩余控制时间不足(%d)", seconds);
  ReportStreamMetric("view_OnRecvControlTime", -1, report, params_.padCode);
  const HWND self = sink_.hwnd();
  if (seconds < 1) {
    sink_.showBox(playkit::PlayText(L"id_text_remaining_control_time_insufficient_contact_customer_service"),
                  playkit::PlayText(L"id_text_prompt"), false);
    sink_.closeUnlessMacro(self);
    return;
  }
  wchar_t text[256];
  swprintf(text, 256, L"%ls %d%ls", playkit::PlayText(L"id_text_remaining_control_time_insufficient").c_str(), seconds,
           playkit::PlayText(L"id_text_second").c_str());
  sink_.showBox(text, L"", false);
}
