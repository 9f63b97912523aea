/*
 * Passes a play window's input, close question and leave notices to the group's multi-window
 * handler, reached through calls_. The Forward methods drop their input unless IsMain() holds;
 * that test also proves the handler non-null, so they use SyncAnyMode() without a check of their
 * own. The connection check is a chain of single ticks: StartConnectCheck arms the timer, then
 * CheckConnected either arms it again or ends the wait. LeaveGroup only reports the pad's change,
 * while LeaveHandler also reports the close.
 */
#include "playkit/Play/group_control.h"

#include <algorithm>

#include "MsgBox/MsgBoxWnds.h"
#include "PlaySyncApi.h"
#include "playkit/Play/handler_calls.h"
#include "playkit/Play/play_params.h"
#include "playkit/Play/play_settings.h"
#include "playkit/Play/play_texts.h"
#include "playkit/Play/player_data_helper.h"
#include "win/window.h"

namespace {
// Sizes the arrays handed to the handler; points past the tenth are not sent.
constexpr size_t kMaxTouchPoints = 10;
constexpr int kDefaultCheckMs = 1000;                      // the connection check's period before the host sets one
constexpr int kMaxCheckRounds = 10;                        // then the window plays on without the pads still offline
constexpr UINT kReconnectAtCloseMessage = WM_USER + 2016;  // 3040: the main window closed while reconnecting
}  // namespace

bool GroupControl::IsMain() const { return calls_.SyncInSyncMode() && params_.wndRole == 0; }

void GroupControl::ForwardMouseTouch(int frameWidth, int frameHeight, int uiEvent, int drawRotation,
                                     const RECT& drawRect, int x, int y) {
  if (!IsMain()) return;
  calls_.SyncAnyMode()->SendMouseTouchEvent(
      PlayTouchRecord{drawRect, x, y, uiEvent, frameWidth, frameHeight, drawRotation});
}

void GroupControl::ForwardMultiTouch(int frameWidth, int frameHeight, int uiEvent, const std::vector<TouchPt>& points,
                                     int drawRotation, const RECT& drawRect) {
  if (!IsMain()) return;
  PlayTouchPoint list[kMaxTouchPoints] = {};
  const size_t count = std::min(points.size(), kMaxTouchPoints);
  for (size_t i = 0; i < count; ++i) list[i] = PlayTouchPoint{points[i].x, points[i].y};
  calls_.SyncAnyMode()->SendMultiTouchEvent(
      PlayTouchRecord{drawRect, 0, 0, uiEvent, frameWidth, frameHeight, drawRotation}, list, static_cast<int>(count));
}

void GroupControl::ForwardKey(int action, int linuxCode) {
  if (IsMain()) calls_.SyncAnyMode()->SendKeyEvent(action, linuxCode);
}

void GroupControl::ForwardText(const char* text, int length) {
  if (IsMain() && text && length > 0) calls_.SyncAnyMode()->SendInputString(text, length);
}

void GroupControl::ForwardClipboard(const std::string& text) {
  if (IsMain() && !text.empty())
    calls_.SyncAnyMode()->SendClipperEvent(params_.padId, text.data(), static_cast<int>(text.size()));
}

void GroupControl::ForwardPinch(int action, int count, const int* x, const int* y) {
  if (!IsMain()) return;
  int px[kMaxTouchPoints], py[kMaxTouchPoints];
  float values[kMaxTouchPoints] = {};
  // A negative count becomes 0 and 12 becomes 10, so the copy below stays inside the arrays;
  // unused slots hold -1.
  const int n = std::clamp(count, 0, static_cast<int>(kMaxTouchPoints));
  for (size_t i = 0; i < kMaxTouchPoints; ++i) px[i] = py[i] = -1;
  for (int i = 0; i < n; ++i) px[i] = x[i], py[i] = y[i];
  calls_.SyncAnyMode()->SendTouchEvent(action, n, px, py, values);
}

void GroupControl::ForwardShake(float x, float y, float z) {
  if (IsMain()) calls_.SyncAnyMode()->SendInputAccelerometer(x, y, z);
}

void GroupControl::StartConnectCheck(HWND hwnd, int interval) {
  // An interval of 500 gives a first tick after 3000 ms. A negative one becomes 0: the first tick
  // then comes at the system's shortest period and later ones at kDefaultCheckMs.
  checkInterval_ = std::max(0, interval);
  checkRounds_ = 0;
  ::SetTimer(hwnd, kControlStateTimer, static_cast<UINT>(checkInterval_) * 6, nullptr);
}

bool GroupControl::CheckConnected(HWND hwnd, bool selfConnected) {
  // One round a tick: the timer is armed again only while pads are still offline.
  ::KillTimer(hwnd, kControlStateTimer);
  PlayWndHandler* group = calls_.SyncInSyncMode();
  int offline = selfConnected ? 0 : 1;
  if (group) group->GetControlState(&offline);
  // Rounds are counted only while something is offline. The first nine arm the timer again and the
  // tenth falls through, so with an interval of 500 the wait ends after about 30 seconds.
  if (offline > 0 && ++checkRounds_ < kMaxCheckRounds) {
    ::SetTimer(hwnd, kControlStateTimer, checkInterval_ > 0 ? checkInterval_ * 6 : kDefaultCheckMs, nullptr);
    return false;
  }
  checkRounds_ = 0;
  loaded_ = true;
  if (!group) return true;
  if (offline > 0 && IsMain()) group->OnNotConnectDev(params_.padCode.c_str());
  group->OnNotConnectDevChecked(false);
  return true;
}

bool GroupControl::ConfirmClose(HWND self, PlayerDataHelper& settings, const Report& report) {
  // IsMain() must come first, as it guards the handler asked for GetAmount(). A group of one
  // closes without a question.
  if (!IsMain() || calls_.SyncAnyMode()->GetAmount() <= 1 || !settings.IsAskBeforeGroupClose()) return true;
  report("shutmaindialog_show", "");
  KtSelMsgBoxWnd box(self);
  box.SetTitle(playkit::PlayText(L"id_text_close_master_cloud_machine").c_str());
  box.SetContent(playkit::PlayText(L"id_text_shut_down_master_close_non_master").c_str());
  box.SetOkText(playkit::PlayText(L"id_text_confirm").c_str());
  box.CenterWindow();
  box.ShowModal();
  // ShowModal runs a message loop in which the window can be destroyed, so this object, settings
  // and report are not touched before this test.
  if (!::IsWindow(self)) return false;
  const bool noAsk = box.IsNoAskSelected();
  const std::string params = noAsk ? "{\"isHold\":true}" : "{\"isHold\":false}";
  if (!box.IsConfirmed()) {
    report("shutmaindialog_close_click", params);
    return false;
  }
  report("shutmaindialog_yes_click", params);
  // The choice is kept only with a confirmed close; on a refusal it is just reported.
  if (noAsk) settings.SetAskBeforeGroupClose();
  return true;
}

void GroupControl::LeaveGroup() {
  if (PlayWndHandler* sync = calls_.SyncInSyncMode()) sync->OnMainPadChange(params_.padId, params_.padCode, false);
}

void GroupControl::LeaveHandler(bool reconnectShown) {
  // Takes the handler in either mode, so it still hears of the close once sync mode is off;
  // LeaveGroup does nothing then.
  PlayWndHandler* sync = calls_.SyncAnyMode();
  if (!sync) return;
  if (IsMain() && reconnectShown)
    ::PostMessageW(reinterpret_cast<HWND>(DataManager::Instance()->mainWnd.load()), kReconnectAtCloseMessage, 0, 0);
  // A copy, so both calls below name the same pad even if the first one changes params_.
  const std::string padCode = params_.padCode;
  sync->OnMainPadChange(params_.padId, padCode, false);
  sync->OnRecvClose(padCode.c_str());
}
