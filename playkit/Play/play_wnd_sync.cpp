// The play window as a window of the multi-window handler (group control).
#include <algorithm>

#include "Play/Setquality/setquality_ui.h"
#include "Play/play_settings.h"
#include "Play/play_ui_wnd.h"
#include "PlaySingleApi.h"
#include "PlaySyncApi.h"
#include "PlayerManager/yun_player.h"
#include "Util/play_services.h"
#include "Util/text_convert.h"

using namespace DuiLib;

namespace {
constexpr UINT kReconnectAtCloseMessage = WM_USER + 2016;  // 3040: the main window closed while reconnecting
constexpr size_t kMaxTouchPoints = 10;
}  // namespace

bool PlayUIWnd::CreateSync(PlayWndHandler* handler, const LaunchInfo& launch) {
  syncHandler_ = handler;
  return Create(nullptr, launch);
}

bool PlayUIWnd::IsSyncMain() const {
  return syncHandler_ && DataManager::Instance()->syncMode.load() && params_.wndRole == 0;
}

void PlayUIWnd::RaiseReport(const char* keyword, const std::string& params) {
  if (singleHandler_) singleHandler_->OnSendReport(keyword, params);
  if (syncHandler_) syncHandler_->OnSendReport(keyword, params.c_str());
}

bool PlayUIWnd::IsConnected() {
  auto session = Session();
  return session && session->connected.load();
}

void PlayUIWnd::ShowPadNames() {
  const std::wstring name = ::Utf8ToWide(params_.padName.empty() ? params_.padCode : params_.padName);
  if (CControlUI* label = m_pm.FindControl(_T("lab_padName"))) label->SetText(name.c_str());
  if (CControlUI* code = m_pm.FindControl(_T("lab_padCode"))) code->SetText(::Utf8ToWide(params_.padCode).c_str());
}

void PlayUIWnd::SwitchPad(const LaunchInfo& launch) {
  PLOG_I("switch %s to %s", params_.padCode.c_str(), launch.padCode.c_str());
  StopPlay();
  WndBridge::Instance()->Unregister(params_.padCode, this);
  params_ = ReadPlayParams(launch.json);
  sessionIdReceived_ = false;
  const std::wstring title = ::Utf8ToWide(params_.padName.empty() ? params_.padCode : params_.padName);
  ::SetWindowTextW(GetHWND(), title.c_str());
  ShowPadNames();
  WndBridge::Instance()->Register(params_.padCode, this);
  BeginPlay();
}

void PlayUIWnd::CloseForGroup() {
  if (closing_.load() || !::IsWindow(GetHWND())) return;
  // The pop-ups belong to the window and go with it; they only leave the screen here.
  if (qualityPopup_ && qualityPopup_->GetHWND()) ::ShowWindow(qualityPopup_->GetHWND(), SW_HIDE);
  if (loadingPopup_ && loadingPopup_->GetHWND()) ::ShowWindow(loadingPopup_->GetHWND(), SW_HIDE);
  ShowWindow(false, false);
  closing_ = true;
  Close(0);
}

void PlayUIWnd::Location(float longitude, float latitude) {
  const float values[8] = {longitude, latitude};
  auto session = Session();
  if (session && session->connected.load() && !closing_) session->view_sendInputLocation(values);
  PlayWnd::Location(longitude, latitude);
}

void PlayUIWnd::ForwardMouseTouch(int frameWidth, int frameHeight, int uiEvent, int drawRotation, const RECT& drawRect,
                                  int x, int y) {
  if (!IsSyncMain()) return;
  syncHandler_->SendMouseTouchEvent(PlayTouchRecord{drawRect, x, y, uiEvent, frameWidth, frameHeight, drawRotation});
}

void PlayUIWnd::ForwardMultiTouch(int frameWidth, int frameHeight, int uiEvent, const std::vector<TouchPt>& points,
                                  int drawRotation, const RECT& drawRect) {
  if (!IsSyncMain()) return;
  PlayTouchPoint list[kMaxTouchPoints] = {};
  const size_t count = std::min(points.size(), kMaxTouchPoints);
  for (size_t i = 0; i < count; ++i) list[i] = PlayTouchPoint{points[i].x, points[i].y};
  syncHandler_->SendMultiTouchEvent(PlayTouchRecord{drawRect, 0, 0, uiEvent, frameWidth, frameHeight, drawRotation},
                                    list, static_cast<int>(count));
}

void PlayUIWnd::LeaveSyncHandler() {
  if (!syncHandler_) return;
  if (IsSyncMain() && reconnectLayout_ && reconnectLayout_->IsVisible())
    ::PostMessageW(reinterpret_cast<HWND>(DataManager::Instance()->mainWnd.load()), kReconnectAtCloseMessage, 0, 0);
  const std::string padCode = params_.padCode;
  syncHandler_->OnMainPadChange(params_.padId, padCode, false);
  syncHandler_->OnRecvClose(padCode.c_str());
}
