// The main client's side of the in-process play windows in group control:
// input the user gives in the main pad's window goes to the whole group,
// window events go to play management, requests to the play requests.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "PlaySyncApi.h"
#include "PlayerManager/play_request_adapter.h"
#include "win/types.h"

class SyncPlayWndMgr : public PlayWndHandler, public SyncPlayAnswers {
 public:
  static constexpr int kIconId = 102;
  static constexpr UINT kBusyNoticeMessage = 11042;
  static constexpr UINT kRebootPadMessage = 21137;
  static constexpr UINT kResetPadMessage = 21138;
  static constexpr UINT kPadIdCopyMessage = 21166;

  bool Play(const std::string& skinPath, HINSTANCE instance, const std::string& launchText);

  // Callbacks of the windows.
  void SendTouchEvent(int action, int pointerCount, int* x, int* y, float* values) override;
  void SendMouseTouchEvent(const PlayTouchRecord& record) override;
  void SendMultiTouchEvent(const PlayTouchRecord& record, const PlayTouchPoint* points, int count) override;
  void SendInputAccelerometer(float x, float y, float z) override;
  void SendInputString(const char* text, int length) override;
  void SendClipperEvent(std::int64_t padId, const char* data, int length) override;
  void OnSendScriptMode(int, const char*, const char*) override {}
  void OnSendSensorCameraInput(const char* padCode, int inputType, int state, int width, int height) override;
  void OnSendSensorAudioInput(const char* padCode, int inputType, int state) override;
  void SendKeyEvent(int action, int keyCode) override;
  void GetControlState(int* count) override;
  void OnNotConnectDevChecked(bool checked) override;
  void OnMainPadChange(std::int64_t padId, const std::string& padCode, bool connected) override;
  void OnSendOnClipBoardClick(HWND hwnd, const char* padCode, std::int64_t padId, int screenDirect) override;
  void OnSendPadIds(const char* padCode, const char* text, int role) override;
  void OnReqSSHInfo(const char* padCode) override;
  void OnCopyToRemoteRes(std::int64_t padId, int result) override;
  void OnSendBatchAddApp() override;
  void OnSendLiveStream(const char* padCode, int inputType, int width, int height) override;
  void OnGetNextPad(const char* padCode) override;
  void OnRestartSync(const char* padCode) override;
  void OnNotConnectDev(const char*) override {}
  void OnShowSyncWindowSizeToast(const char* padCode, bool show) override;
  void OnSendListKeyMapping(const char* padCode, int padId) override;
  void OnRefreshSession(const char* padCode, int number, const char* text) override;
  void OnSendReqGetPadInfo(const char* padCode, bool flag) override;
  void OnRecvRightBarState(const char* padCode, bool shown) override;
  void OnRecvScreenDirectState(const char* padCode, int screenDirect) override;
  void OnRecvReboot(const char* padCode, int role) override;
  void OnRecvReset(const char* padCode, int role) override;
  void OnSendScreenshot(const char* padCode, int role, int rotation) override;
  void OnSendReport(const char* keyword, const char* params) override;
  void OnGatherPlayInfo(const char* padCode, const char* playStatus, const char* padType) override;
  int GetIconId() override { return kIconId; }
  void OnWndCreate(const char* padCode, HWND hwnd) override;
  void RemoveWnd(const char* padCode) override;
  void ReplacePad(const char* oldPadCode, const char* newPadCode) override;
  void OnSecondPadClosed(std::int64_t padId, const char* padCode) override;
  void OnMainWndClosed() override {}
  void OnSendSaveKeyMapping(const char* padCode, const std::string& json) override;

  // Answers of the play requests; they arrive on the requests' worker and
  // reach the window on the UI thread.
  void MainListKeyMapping(const std::string& padCode, const std::string& json) override;
  void MainSaveKeyMapping(const std::string& padCode, int result) override;
  void MainSwitchKeyMapping(const std::string& padCode) override;
  void MainUpdateApassSessionIdInfo(const std::string& padCode, const std::string& json) override;
  void MainGetPadInfo(const std::string& padCode, const std::string& json) override;
  void MainUpdateSShInfo(const std::string& padCode, const std::string& json) override;
  // The previous/next-pad hot keys' texts: each window's switch buttons show them in their tips.
  virtual void SwitchDevHotKeys(const std::string& previous, const std::string& next);

  std::int64_t SecondPlayPadId() override { return GetSecondPlayPadId(); }
  bool HoldsWindow(const std::string& padCode) override { return IsExitDev(padCode.c_str()); }

 private:
  // Runs `task` on the UI thread while the pad's window exists.
  void OnUiThread(const std::string& padCode, std::function<void()> task);
};
