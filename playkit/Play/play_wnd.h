// The play window as the handlers see it. The window of this build is the
// least one the channel needs; the full play window derives from the same
// base and registers its factory.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "playkit/Play/launch_info.h"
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

  // The host's commands; a window does nothing with those it does not handle.
  virtual void SendVideo(int /*type*/, const char* /*data*/, int /*length*/) {}
  virtual void SendAudio(int /*type*/, const char* /*data*/, int /*length*/) {}
  virtual void SwitchDev(const std::string& /*json*/) {}
  virtual void ListKeyMapping(const std::string& /*json*/) {}
  virtual void SwitchKeyMapping() {}
  virtual void SaveKeyMapping(int /*result*/) {}
  virtual void HotKeyInfo(const std::string& /*json*/) {}
  virtual void PadInfo(const std::string& /*json*/) {}
  virtual void ReloadToolBar() {}
  virtual void WndCountChanged(int /*count*/) {}
  virtual void RecordCountChanged(int /*count*/) {}
  virtual void ShowShotWaiting() {}
  virtual void ScreenshotClick() {}
  virtual void UpdateDirImg(int /*direction*/) {}
  virtual void SetMacroMode(bool /*on*/) {}
  virtual void IosAdAnswer(const std::string& /*json*/) {}
  virtual void SessionInfo(const std::string& /*json*/) {}
  virtual void SshInfo(const std::string& /*json*/) {}
  virtual void TouchEvent(int /*action*/, int /*x*/, int /*y*/, int /*pointer*/, float /*pressure*/) {}
  virtual void KeyEvent(int /*action*/, int /*keyCode*/) {}
  virtual void Accelerometer(float /*x*/, float /*y*/, float /*z*/) {}
  virtual void ClipboardText(const std::string& /*text*/) {}
  virtual void Location(float /*longitude*/, float /*latitude*/) {}
  virtual void DeepReboot(const std::string& /*json*/) {}

  // Group control: a window of the multi-window handler. A window that
  // cannot play in a group refuses to be created.
  virtual bool CreateSync(PlayWndHandler* /*handler*/, const LaunchInfo& /*launch*/) { return false; }
  virtual int Role() const { return 0; }  // 0 main pad, 1 second pad
  virtual std::int64_t PadId() const { return 0; }
  virtual bool IsConnected() { return false; }
  // Takes the window over to the pad of another launch text and reconnects.
  virtual void SwitchPad(const LaunchInfo& /*launch*/) {}
  // Closes the window for its handler (the main window went, or group control
  // ends); nothing when it is closing already.
  virtual void CloseForGroup() {}
  virtual void CheckDevConnect(int /*interval*/) {}
  virtual void SwitchDevToolTips(const std::string& /*previous*/, const std::string& /*next*/) {}
};

// Makes the play window (the least window until a full one is registered).
using PlayWndFactory = std::function<PlayWnd*()>;
void SetPlayWndFactory(PlayWndFactory factory);
PlayWnd* MakePlayWnd();
