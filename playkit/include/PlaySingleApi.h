// The play library's handler for a process that shows one play window: it
// sets up the UI kit and the streaming runtime, plays one pad from its launch
// text, runs the loop and passes the host's commands to the window. The
// window answers through the callbacks, whose slot order is fixed.
#pragma once

#include <cstdint>
#include <string>

#include "win/types.h"

#define PLAYKIT_API __attribute__((visibility("default")))

class PlayWnd;

class PLAYKIT_API PlaySingleHandler {
 public:
  PlaySingleHandler();
  PlaySingleHandler(const PlaySingleHandler& other);
  PlaySingleHandler& operator=(const PlaySingleHandler& other);
  virtual ~PlaySingleHandler();

  // Callbacks, raised on the UI thread.
  virtual void OnWndCreate(HWND hwnd, const std::string& padCode) = 0;
  virtual void OnWndDestory() = 0;
  virtual void OnGetNextPad() = 0;
  virtual void OnSendScreenshot(int rotation) = 0;
  virtual void OnSendOnClipBoardClick(std::int64_t padId, int screenDirect) = 0;
  virtual void OnSendPadIds(std::int64_t padId) = 0;
  virtual void OnReqSSHInfo() = 0;
  virtual void OnSendListKeyMapping(int padId) = 0;
  virtual void OnSendText(const std::string& text) = 0;
  virtual void OnReserved() = 0;
  virtual void OnSendReqGetPadInfo(bool flag) = 0;
  virtual void OnSendConnectState(bool connected) = 0;
  virtual void OnSendSensorAudioInput(int inputType, int state) = 0;
  virtual void OnSendSensorCameraInput(int inputType, int state, int width, int height) = 0;
  virtual void OnRecvNextPadCodeOK() = 0;
  virtual void OnSendGetNextPadInfo(bool next) = 0;
  virtual void OnShowSyncWindowSizeToast(int value) = 0;
  virtual void OnSendDeepReboot(std::int64_t padId) = 0;
  virtual void OnSendDeepRebootResult(const std::string& text) = 0;
  virtual void OnSendReset() = 0;
  virtual void OnSendScreenshotRequest() = 0;
  virtual void OnSendReport(const std::string& keyword, const std::string& params) = 0;
  virtual void OnGatherPlayInfo(const std::string& playStatus, const std::string& padType) = 0;
  virtual void OnSendGetIOSAD(int screenDirect) = 0;
  virtual void OnSwitchDevice(const std::string& newPadCode) = 0;
  virtual void OnRecvRightBarState(int shown) = 0;
  virtual void OnRecvScreenDirectState(int screenDirect) = 0;
  virtual void OnSendBatchAddApp() = 0;
  virtual void OnSendLiveStream(int inputType, int width, int height) = 0;
  virtual int GetIconId() = 0;
  // Added after the fixed slots, so theirs stay where they are: the key
  // mapping the editor saved, in its JSON form, for the service.
  virtual void OnSendSaveKeyMapping(const std::string& json) = 0;

  // Creates and shows the play window of the launch text.
  void Play(const std::string& launchText);
  void GetPadCode(std::string& padCode);
  void MessageLoop();

  // Commands of the host; each does nothing before Play made a window.
  void MainSendVideo(int type, const char* data, int length);
  void MainSendAudio(int type, const char* data, int length);
  void MainSwitchDev(const std::string& json);
  void MainListKeyMapping(const std::string& json);
  void MainSwitchKeyMapping();
  void MainSaveKeyMapping(int result);
  void MainOnRecvHotKeyInfo(const std::string& json);
  void MainOnRecvPadInfo(const std::string& json);
  void MainOnRecvReloadToopBar();
  void MainSetWndCnt(int count);
  void MainSetRecordCnt(int count);
  void MainSendShowShutcutWaiting();
  void MainSendScreenshotClick();
  void MainSendUpdateDirImg(int direction);
  void MainOnRecvSetMacroMode(bool on);
  void MainOnRecvSendGetIOSADBk(const std::string& json);
  void MainOnRecvApassSessionIdInfo(const std::string& json);
  void MainOnRecvSSHInfo(const std::string& json);
  void MainOnRecvSendTouchEvent(int action, int x, int y, int pointer, float pressure);
  void MainOnRecvSendKeyEvent(int action, int keyCode);
  void MainOnRecvSendInputAccelerometer(float x, float y, float z);
  void MainOnRecvClipBoardText(const std::string& text);
  void MainOnRecvSendInputLocation(float longitude, float latitude);
  void MainOnDeepReboot(const std::string& json);

  // Lines in the play library's log, source "PlaySingleApi".
  static void SLOG(const char* format, ...) __attribute__((format(printf, 1, 2)));
  static void SLOGW(const char* format, ...) __attribute__((format(printf, 1, 2)));
  static void SLOGE(const char* format, ...) __attribute__((format(printf, 1, 2)));

 protected:
  void InitUI(HINSTANCE instance);
  void InitSdk();
  void DeInitSdk();

 private:
  friend struct PlaySingleHandlerAccess;
  PlayWnd* m_pPlayWnd = nullptr;
};
