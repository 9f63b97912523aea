// The play library's handler for in-process play windows in group control:
// it keeps every window it opened, keyed by pad code, routes the host's
// commands to a pad's window, keeps at most one second window (a third pad
// takes the second window over) and tells the host through the callbacks,
// whose slot order is fixed, what the windows do.
//
// Pad codes reach the callbacks as C strings valid only during the call.
// Callbacks are raised on the UI thread, never while the window map is locked,
// so a callback may call any member back.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "PlaySingleApi.h"
#include "win/types.h"

class PlayWnd;

// A touch on the main window's video, passed on as the window received it:
// slots 2 and 3 both carry this record.
struct PlayTouchRecord {
  RECT video;  // the drawn video area, client coordinates of the window
  int x;       // the point, relative to the video area's top-left
  int y;
  int code;        // UI event: 9 move, 13 button down, 14 button up, 19 double click
  int frameWidth;  // the pad's frame the video shows
  int frameHeight;
  int rotation;  // how the frame is turned on screen: 0, 90, 180 or 270
};

// One point of a multi-point touch, relative to the video area's top-left.
struct PlayTouchPoint {
  int x;
  int y;
};

class PLAYKIT_API PlayWndHandler {
 public:
  PlayWndHandler();
  PlayWndHandler(const PlayWndHandler& other);
  PlayWndHandler& operator=(const PlayWndHandler& other);
  virtual ~PlayWndHandler();

  // Callbacks, slots 1 to 39, then the ones added after them.
  virtual void SendTouchEvent(int action, int pointerCount, int* x, int* y, float* values) = 0;
  virtual void SendMouseTouchEvent(const PlayTouchRecord& record) = 0;
  virtual void SendMultiTouchEvent(const PlayTouchRecord& record, const PlayTouchPoint* points, int count) = 0;
  virtual void SendInputAccelerometer(float x, float y, float z) = 0;
  virtual void SendInputString(const char* text, int length) = 0;
  virtual void SendClipperEvent(std::int64_t padId, const char* data, int length) = 0;
  virtual void OnSendScriptMode(int action, const char* text, const char* mode) = 0;
  virtual void OnSendSensorCameraInput(const char* padCode, int inputType, int state, int width, int height) = 0;
  virtual void OnSendSensorAudioInput(const char* padCode, int inputType, int state) = 0;
  virtual void SendKeyEvent(int action, int keyCode) = 0;
  virtual void GetControlState(int* count) = 0;
  virtual void OnNotConnectDevChecked(bool checked) = 0;
  virtual void OnMainPadChange(std::int64_t padId, const std::string& padCode, bool connected) = 0;
  virtual void OnSendOnClipBoardClick(HWND hwnd, const char* padCode, std::int64_t padId, int screenDirect) = 0;
  virtual void OnSendPadIds(const char* padCode, const char* text, int role) = 0;
  virtual void OnReqSSHInfo(const char* padCode) = 0;
  virtual void OnCopyToRemoteRes(std::int64_t padId, int result) = 0;
  virtual void OnSendBatchAddApp() = 0;
  virtual void OnSendLiveStream(const char* padCode, int inputType, int width, int height) = 0;
  virtual void OnGetNextPad(const char* padCode) = 0;
  virtual void OnRestartSync(const char* padCode) = 0;
  virtual void OnNotConnectDev(const char* padCode) = 0;
  virtual void OnShowSyncWindowSizeToast(const char* padCode, bool show) = 0;
  virtual void OnSendListKeyMapping(const char* padCode, int padId) = 0;
  // Raised by the host itself: a refreshed session (number, text) for the pad.
  virtual void OnRefreshSession(const char* padCode, int number, const char* text) = 0;
  virtual void OnSendReqGetPadInfo(const char* padCode, bool flag) = 0;
  virtual void OnRecvRightBarState(const char* padCode, bool shown) = 0;
  virtual void OnRecvScreenDirectState(const char* padCode, int screenDirect) = 0;
  virtual void OnRecvReboot(const char* padCode, int role) = 0;
  virtual void OnRecvReset(const char* padCode, int role) = 0;
  virtual void OnSendScreenshot(const char* padCode, int role, int rotation) = 0;
  virtual void OnSendReport(const char* keyword, const char* params) = 0;
  virtual void OnGatherPlayInfo(const char* padCode, const char* playStatus, const char* padType) = 0;
  virtual int GetIconId() = 0;
  virtual void OnWndCreate(const char* padCode, HWND hwnd) = 0;
  virtual void RemoveWnd(const char* padCode) = 0;
  virtual void ReplacePad(const char* oldPadCode, const char* newPadCode) = 0;
  virtual void OnSecondPadClosed(std::int64_t padId, const char* padCode) = 0;
  virtual void OnMainWndClosed() = 0;
  // Slot 40, after the fixed ones: the key mapping the pad's editor saved,
  // in its JSON form, for the service.
  virtual void OnSendSaveKeyMapping(const char* padCode, const std::string& json) = 0;

  // Windows; UI thread. The skin folder and instance are the host's; the
  // launch text is Base64 of the launch JSON.
  void Play(const wchar_t* skinFolder, void* instance, const std::string& launchText);
  // The pad's window has closed (its last message): it leaves the map.
  void OnRecvClose(const char* padCode);
  void ExitSync();

  // Queries; any thread.
  int GetAmount();
  void GetMainPlayPadCode(std::string& padCode);
  void GetSecondPlayPadCode(std::string& padCode);
  std::int64_t GetMainPlayPadId();    // -1 without a main window
  std::int64_t GetSecondPlayPadId();  // -1 without a second window
  bool IsDevConnected(std::int64_t padId);
  // With bringToFront, a live window is restored and raised (UI thread).
  bool IsExit(std::int64_t padId, bool bringToFront);
  bool IsExitDev(const char* padCode);
  bool IsExitDev(std::int64_t padId);

  // Forwarders of frames, clipboard text and locations; any thread, also
  // while windows open and close.
  void MainSendVideo(const char* padCode, int type, const char* data, int length);
  void MainSendAudio(const char* padCode, int type, const char* data, int length);
  void MainSendClipboardEvent(std::int64_t padId, const char* data, int length);
  void MainSendInputLocation(const char* padCode, float longitude, float latitude);

  // Commands to one pad's window; UI thread.
  void MainShowShutcutWaiting(const char* padCode);
  void MainRecvSendUpdateDirImg(const char* padCode, int direction);
  void MainUpdateApassSessionIdInfo(const char* padCode, const std::string& json);
  void MainUpdateSShInfo(const char* padCode, const std::string& json);
  void MainSendScreenshotClick(const char* padCode);
  void MainOnRecvReloadToopBar(const char* padCode);
  void MainGetPadInfo(const char* padCode, const std::string& json);
  void MainListKeyMapping(const char* padCode, const std::string& json);
  void MainSwitchKeyMapping(const char* padCode);
  void MainSaveKeyMapping(const char* padCode, int result);
  // Every window.
  void MainCheckDevConnectAll(int interval);
  void MainUpdateSwitchDevBtnToolTip(const char* previousText, const char* nextText);

 private:
  // What the map keeps of a window: its role and pad id are copied when the
  // entry is made, so queries from other threads never read a window that is
  // switching pads.
  struct WndEntry {
    PlayWnd* wnd = nullptr;
    int role = 0;  // 0 main pad, 1 second pad
    std::int64_t padId = 0;
  };

  // Callers hold m_mapLock.
  PlayWnd* FindLocked(const char* padCode) const;
  const WndEntry* FirstOfRoleLocked(int role, std::string* padCode = nullptr) const;
  // A window found under the lock; for the UI thread, where windows end.
  PlayWnd* Find(const char* padCode);
  std::vector<PlayWnd*> AllWindows();
  // Runs the command on the UI thread later, when the pad still has a window then.
  void PostToWindow(const char* padCode, std::function<void(PlayWnd&)> command);

  std::map<std::string, WndEntry> m_wndMap;
  int m_mainClosing = 0;
  // Held to change the map (UI thread), to read it, and by the forwarders
  // while they call a window, so no window ends under them.
  mutable std::mutex m_mapLock;
};
