// The host's play manager: every callback of the play window becomes a
// package for the main client.
#pragma once

#include "PlaySingleApi.h"

class PlayMgr : public PlaySingleHandler {
 public:
  static constexpr int kIconId = 134;

  void Run(HINSTANCE instance, const std::string& launchText);

  void OnWndCreate(HWND hwnd, const std::string& padCode) override;
  void OnWndDestory() override;
  void OnGetNextPad() override;
  void OnSendScreenshot(int rotation) override;
  void OnSendOnClipBoardClick(std::int64_t padId, int screenDirect) override;
  void OnSendPadIds(std::int64_t padId) override;
  void OnReqSSHInfo() override;
  void OnSendListKeyMapping(int padId) override;
  void OnSendText(const std::string& text) override;
  void OnReserved() override;
  void OnSendReqGetPadInfo(bool flag) override;
  void OnSendConnectState(bool connected) override;
  void OnSendSensorAudioInput(int inputType, int state) override;
  void OnSendSensorCameraInput(int inputType, int state, int width, int height) override;
  void OnRecvNextPadCodeOK() override;
  void OnSendGetNextPadInfo(bool next) override;
  void OnShowSyncWindowSizeToast(int value) override;
  void OnSendDeepReboot(std::int64_t padId) override;
  void OnSendDeepRebootResult(const std::string& text) override;
  void OnSendReset() override;
  void OnSendScreenshotRequest() override;
  void OnSendReport(const std::string& keyword, const std::string& params) override;
  void OnGatherPlayInfo(const std::string& playStatus, const std::string& padType) override;
  void OnSendGetIOSAD(int screenDirect) override;
  void OnSwitchDevice(const std::string& newPadCode) override;
  void OnRecvRightBarState(int shown) override;
  void OnRecvScreenDirectState(int screenDirect) override;
  void OnSendBatchAddApp() override;
  void OnSendLiveStream(int inputType, int width, int height) override;
  int GetIconId() override { return kIconId; }
  void OnSendSaveKeyMapping(const std::string& json) override;
};
