// The play window as the handlers see it. The window of this build is the
// least one the channel needs; the full play window derives from the same
// base and registers its factory.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "Play/launch_info.h"
#include "win/types.h"

class PlaySingleHandler;
class PlayWndHandler;

class PlayWnd {
 public:
  virtual ~PlayWnd() = default;

  // Creates the native window; false when it could not.
  virtual bool Create(PlaySingleHandler* handler, const LaunchInfo& launch) = 0;
  virtual HWND Hwnd() const = 0;
  virtual std::string PadCode() const = 0;
  // Set once the window is closing: frames are dropped from then on.
  virtual bool IsClosing() const = 0;

  // The host's commands; what a window does not handle goes to Unhandled.
  virtual void SendVideo(int type, const char* data, int length) {
    Unhandled("MainSendVideo", Frame(type, data, length));
  }
  virtual void SendAudio(int type, const char* data, int length) {
    Unhandled("MainSendAudio", Frame(type, data, length));
  }
  virtual void SwitchDev(const std::string& json) { Unhandled("MainSwitchDev", Text(json)); }
  virtual void ListKeyMapping(const std::string& json) { Unhandled("MainListKeyMapping", Text(json)); }
  virtual void SwitchKeyMapping() { Unhandled("MainSwitchKeyMapping", ""); }
  virtual void SaveKeyMapping(int result) { Unhandled("MainSaveKeyMapping", std::to_string(result)); }
  virtual void HotKeyInfo(const std::string& json) { Unhandled("MainOnRecvHotKeyInfo", Text(json)); }
  virtual void PadInfo(const std::string& json) { Unhandled("MainOnRecvPadInfo", Text(json)); }
  virtual void ReloadToolBar() { Unhandled("MainOnRecvReloadToopBar", ""); }
  virtual void WndCountChanged(int count) { Unhandled("MainSetWndCnt", std::to_string(count)); }
  virtual void RecordCountChanged(int count) { Unhandled("MainSetRecordCnt", std::to_string(count)); }
  virtual void ShowShotWaiting() { Unhandled("MainSendShowShutcutWaiting", ""); }
  virtual void ScreenshotClick() { Unhandled("MainSendScreenshotClick", ""); }
  virtual void UpdateDirImg(int direction) { Unhandled("MainSendUpdateDirImg", std::to_string(direction)); }
  virtual void SetMacroMode(bool on) { Unhandled("MainOnRecvSetMacroMode", on ? "1" : "0"); }
  virtual void IosAdAnswer(const std::string& json) { Unhandled("MainOnRecvSendGetIOSADBk", Text(json)); }
  virtual void SessionInfo(const std::string& json) { Unhandled("MainOnRecvApassSessionIdInfo", Text(json)); }
  virtual void SshInfo(const std::string& json) { Unhandled("MainOnRecvSSHInfo", Text(json)); }
  virtual void TouchEvent(int a, int b, int c, int d, float e);
  virtual void KeyEvent(int action, int keyCode);
  virtual void Accelerometer(float x, float y, float z);
  virtual void ClipboardText(const std::string& text) { Unhandled("MainOnRecvClipBoardText", Text(text)); }
  virtual void Location(float a, float b);
  virtual void DeepReboot(const std::string& json) { Unhandled("MainOnDeepReboot", Text(json)); }

  // Group control: a window of the multi-window handler. A window that
  // cannot play in a group refuses to be created.
  virtual bool CreateSync(PlayWndHandler* /*handler*/, const LaunchInfo& /*launch*/) { return false; }
  virtual int Role() const { return 0; }  // 0 main pad, 1 second pad
  virtual std::int64_t PadId() const { return 0; }
  virtual bool IsConnected() { return false; }
  // Takes the window over to the pad of another launch text and reconnects.
  virtual void SwitchPad(const LaunchInfo& launch) { Unhandled("SwitchPad", Text(launch.padCode)); }
  // Closes the window for its handler (the main window went, or group control
  // ends); nothing when it is closing already.
  virtual void CloseForGroup() {}
  virtual void CheckDevConnect(int interval) { Unhandled("MainCheckDevConnectAll", std::to_string(interval)); }
  virtual void SwitchDevToolTips(const std::string& previous, const std::string& next) {
    Unhandled("MainUpdateSwitchDevBtnToolTip", Text(previous) + " " + Text(next));
  }

 protected:
  virtual void Unhandled(const char* /*command*/, const std::string& /*arguments*/) {}
  // "len=N sum=S" and, for short texts, the text itself.
  static std::string Text(const std::string& text);
  // "len=N sum=S" only, for texts that carry secrets.
  static std::string Digest(const std::string& text);
  static std::string Frame(int type, const char* data, int length);
};

// Makes the play window (the least window until a full one is registered).
using PlayWndFactory = std::function<PlayWnd*()>;
void SetPlayWndFactory(PlayWndFactory factory);
PlayWnd* MakePlayWnd();
