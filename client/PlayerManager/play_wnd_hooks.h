// What the play window manager hands to parts of the main client that are
// built elsewhere (main window, device list, play show windows, group
// control). Each hook may stay empty; the manager then only logs.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "PadStore/pad_info.h"
#include "win/types.h"

namespace play {

// Play statuses a play window reports (message 6) besides "2" (connected): its stream is asked for, and its
// first picture showed.
inline constexpr const char* kPlayStatusStarting = "1";
inline constexpr const char* kPlayStatusFirstPicture = "3";

// Group control as the play window manager sees it; registered by the group
// control library.
class GroupPlayControl {
 public:
  virtual ~GroupPlayControl() = default;
  // A group session is being stopped: nothing new may be started meanwhile.
  virtual bool IsBusy() = 0;
  virtual bool IsSyncMode() = 0;
  // Plays the pad in-process in group control mode (the master pad or the second window).
  virtual void PlayInGroup(const PadInfo& pad) = 0;
  virtual void OnPlaySessionStarted() = 0;
  // The pad code of the in-process handler's main window, empty without one.
  virtual std::string MainPadCode() = 0;
  virtual void SendClipboardText(const std::string& padCode, const std::string& text) = 0;
  virtual void SendVideo(const std::string& padCode, int kind, const char* data, int length) = 0;
  virtual void SendAudio(const std::string& padCode, int kind, const char* data, int length) = 0;
  // A batch of screenshots ended: the in-process windows show it.
  virtual void ShowShutcutWaiting() = 0;
  // The pad id of the in-process second window, 0 without one.
  virtual std::int64_t SecondPlayPadId() { return 0; }
  // Whether the pad's window is one of the in-process windows (it has no host to send to).
  virtual bool HoldsWindow(const std::string& /*padCode*/) { return false; }
  // The screenshot hot key in the pad's in-process window: its tool bar's screenshot action.
  virtual void ScreenshotClick(const std::string& /*padCode*/) {}
  // The previous/next-pad hot keys' texts for the switch buttons of every in-process window.
  virtual void SwitchDevHotKeys(const std::string& /*previous*/, const std::string& /*next*/) {}
};

struct PlayWndHooks {
  // A toast over the main window.
  std::function<void(const std::string& text)> showToast;
  // Play status of a pad for the device list (message 6).
  std::function<void(const std::string& padCode, const std::string& playStatus, const std::string& padType)>
      gatherPlayInfo;
  // The screenshot a pad's window asked for (message 9) ended: saved and failed
  // images, and the service's error code when the request failed (else 0).
  std::function<void(const std::string& padCode, int saved, int failed, int errorCode)> screenshotDone;
  // Camera (4), microphone (5), live stream (20), clipboard window (22): the play show windows.
  std::function<void(const std::string& padCode, int inputType, int state, int width, int height)> cameraInput;
  std::function<void(const std::string& padCode, int inputType, int state)> audioInput;
  std::function<void(const std::string& padCode, int inputType, int width, int height)> liveStream;
  std::function<void(const std::string& padCode, std::int64_t padId, int screenDirect)> clipboardWindow;
  // A pad's play window went (the play show windows of the pad go with it),
  // a host switched from one pad to another, and a window's screen direction.
  std::function<void(const std::string& padCode)> wndClosed;
  std::function<void(const std::string& oldPadCode, const std::string& newPadCode)> padSwitched;
  std::function<void(const std::string& padCode, int screenDirect)> screenDirect;
  // Clip note of the in-process main window once it is reported.
  std::function<void(const std::string& padCode, HWND hwnd)> clipNote;
  // Batch app installation (19) and deep reboot (27) over the main window.
  std::function<void(const std::string& padCode)> batchAddApp;
  std::function<void(const std::string& padCode, std::int64_t padId)> deepReboot;
  // Recovery (reset) of a pad asked by its window, with the pad id as decimal text.
  std::function<void(const std::string& padIdText)> recovery;
  // The pad ids a window hands over (message 10) for the play show helper.
  std::function<void(const std::string& padCode, const std::string& padIds)> padIds;
  // The neighbour of a pad in the device list's order; false when there is none.
  std::function<bool(const std::string& padCode, bool next, PadInfo& out)> neighbourPad;
};

}  // namespace play
