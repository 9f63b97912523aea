// The small windows that belong to a pad's play window: its clipboard window,
// the paste note, the camera and live-stream windows, message boxes about
// screenshots and errors, and the change-location window; also microphone
// capture. Callers run on worker threads or inside message dispatch: every
// window is made and changed in a task on the UI thread, tagged with the
// window it concerns, so a task for a window that went is dropped. The maps
// are touched only by those tasks.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>

#include "PlayerManager/PlayShowWnd/play_show_services.h"
#include "win/types.h"

class ClipboardUI;
class CClipboardNoteUI;
namespace play {
struct PlayWndHooks;
}

class PlayShowWnd {
 public:
  static constexpr int kMicInputType = 211;
  static constexpr int kDefaultCameraWidth = 640;
  static constexpr int kDefaultCameraHeight = 480;
  static constexpr int kBoxWidth = 300;
  static constexpr int kBoxHeight = 180;

  static PlayShowWnd* Instance();

  void SetServices(PlayShowServices services);
  // Changes some entries and keeps the rest (each subsystem registers its own).
  void UpdateServices(const std::function<void(PlayShowServices&)>& change);
  // Play management's entries for these windows, and the errors of the play requests.
  void Install(play::PlayWndHooks& hooks);

  // Clipboard windows.
  void OpenClipboard(HWND playWnd, const std::string& padCode, std::int64_t padId, int screenDirect, bool keepState);
  void ShowClipboardAgain(const std::string& padCode, int screenDirect);
  void UpdatePadInfo(const std::string& oldPadCode, const std::string& newPadCode);
  // The pad's play window went: its camera, live stream and clipboard window go with it.
  void CloseForPad(const std::string& padCode);

  // The paste note of the group's main window.
  void CreateClipNote(HWND parent);
  void NoteInit();
  void NoteRefresh();
  void NoteShowTimed();
  void NoteCopyResults(const std::set<std::string>& done, const std::set<std::string>& failed);
  // One pad's copy result, shown on the note for its 15 seconds.
  void NotePadResult(std::int64_t padId, bool ok);
  // Any thread: the paste note window exists.
  bool HasNote() const;

  // Camera, microphone, live stream.
  void ShowCamera(const std::string& padCode, int inputType, int state, int width, int height);
  void StopCamera(const std::string& padCode);
  void OnCameraFailed(HWND playWnd);
  void OnAudioRequest(const std::string& padCode, int inputType, int state);
  void ShowLiveStream(const std::string& padCode, int inputType, int width, int height);
  void CloseLiveStream(const std::string& padCode);
  // At shut-down, on the UI thread: every live-stream window ends now, its capture threads with it.
  void CloseAllLiveStreams();

  void ChangeLocation(const std::string& padCode, const std::string& padIds);

  // Message boxes over the pad's play window, and over the main window.
  void ShowScreenshotFailed(const std::string& padCode, int errorCode);
  void ShowScreenshotCounts(const std::string& padCode, int saved, int failed);
  void ShowText(const std::string& padCode, const std::string& text);
  void ShowMainText(const std::string& text);
  // The text handed to the main page, shown there as a tip.
  void HandMainText(const std::string& text);

  // Group control (any thread): a group started, and the paste note reads its pads again; a group's stop
  // ended, and the note of its copy results goes with it.
  void OnGroupStarted();
  void OnGroupStopped();

  // UI thread only: the pad's clipboard window (null when none), the note window.
  ClipboardUI* ClipboardOf(const std::string& padCode);
  HWND NoteWindow();

 private:
  PlayShowWnd() = default;
  PlayShowServices Services();
  void CloseClipboard(const std::string& padCode);
  void CloseNote();
  void PostToNote(std::function<void(CClipboardNoteUI&)> work);

  std::mutex servicesLock_;
  PlayShowServices services_;
  std::map<std::string, std::unique_ptr<ClipboardUI>> clipboards_;
  std::map<std::string, std::unique_ptr<LiveStreamWindow>> liveStreams_;
  std::unique_ptr<CClipboardNoteUI> note_;
};
