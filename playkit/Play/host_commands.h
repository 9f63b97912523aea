// The host's commands that change the play window at run time, read where they arrive (the host's
// channel thread) and carried out on the UI thread: macro mode on and off, the switch buttons' hot
// keys, the iOS advert answer, the deep-reboot answer and the pad's SSH details, with the SSH window
// they fill and its asking again (timer 21147) while it shows.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <utility>

#include "win/types.h"

class ConnectionRecovery;
class HandlerCalls;
class SshInfoUI;
struct PlayParams;

class HostCommands {
 public:
  static constexpr UINT_PTR kSshInfoTimer = 21147;
  static constexpr UINT kSshInfoAskMs = 540000;

  struct Sink {
    std::function<HWND()> hwnd;
    std::function<bool()> closing;
    // Macro mode starts: nothing the user holds stays down, and the key editor closes unsaved.
    std::function<void()> macroStarts;
    std::function<void(const std::wstring& advert)> showIosAdvert;
  };

  HostCommands(PlayParams& params, HandlerCalls& calls, ConnectionRecovery& recovery, Sink sink);
  ~HostCommands();

  void SetMacroMode(bool on);
  // {"hotkeyDevFront", "hotKeyDevNext"}
  void HotKeyInfo(const std::string& json);
  // {"adverts": [{"pictureName"...}...]}: the first advert of the window's direction shows.
  void IosAdAnswer(const std::string& json);
  // The pad restarts, and the answer goes back to the host as it came.
  void DeepReboot(const std::string& json);
  void SshInfo(const std::string& json);
  void AskSshInfo();
  // True for the SSH window's timer.
  bool OnTimer(UINT_PTR id);
  SshInfoUI* SshWindow() const { return sshWnd_.get(); }
  // The window closes for its group: the SSH window leaves the screen.
  void HideSshWindow();

 private:
  PlayParams& params_;
  HandlerCalls& calls_;
  ConnectionRecovery& recovery_;
  Sink sink_;
  std::unique_ptr<SshInfoUI> sshWnd_;
};
