// The play window's key mapping: whether game keys are on, the pad's mapping and the keys held as
// touches, the editor over the video (opened, parked while full screen's bar is away, left with a
// question when keys changed) and the edited keys sent to be saved.
#pragma once

#include <functional>
#include <string>

#include "duilib/UIlib.h"
#include "playkit/KeySettings/key_data_manager.h"
#include "playkit/KeySettings/mapped_key_touches.h"

class CVideoImageUI;
class HandlerCalls;
class KeyCoverWnd;
class VideoHost;
struct PlayParams;

class KeyMappingController {
 public:
  // "btn_mode": game keys on or off, told to the group's handler as operation mode 17.
  static constexpr int kOperationModeFromButton = 17;

  // What the controller needs of its play window.
  struct Host {
    std::function<CVideoImageUI*()> video;
    std::function<DuiLib::CControlUI*()> coverControl;  // the video, or its place while there is none
    std::function<void()> hideMoreBar;
    std::function<void()> closeByUser;  // the window closes once keys it was closed with are saved
    std::function<void(const char* keyword, const std::string& params)> report;
  };

  // window: the touches of mapped keys go out through it, and it tells the video's shape.
  KeyMappingController(DuiLib::CPaintManagerUI& pm, const PlayParams& params, HandlerCalls& calls, VideoHost& window,
                       Host host);

  // The pad's saved mapping is read for a new pad (its keys as the last window kept them).
  void LoadPad(const std::string& padCode);
  bool On() const { return on_; }
  void SetOn(bool on) { on_ = on; }
  // On, with a video to take the keys.
  bool Active() const;
  void ReportKeyboardState();
  // The host's switch (51), and the mode button (with its report and the group's script mode).
  void Switch();
  void ToggleMode();
  void ShowMode();

  void HandleKey(int vk, UINT message);
  bool HandleMouse(int uiEvent, POINT cursor);
  void LiftHeldKeys();

  // "btn_key_setting": asks for the pad's mapping and opens the editor with it; with the editor open,
  // leaves it (asking first when keys were changed).
  void OpenSetting();
  // The mapping (49) and the save's result (50), on the UI thread.
  void ApplyMapping(const std::string& json);
  void ApplySaved(int result);
  void SaveEditedKeys(const std::string& json);
  // Leaving an open editor whose keys changed asks first: true when it may go now (nothing changed,
  // or the changes dropped); false while the user keeps editing or the keys are being saved (closing
  // the window then waits for the save). The window may be gone after it.
  bool MayLeaveEditor(bool closingWindow);
  // Full screen's right bar went: the editor hides with its edits, and comes back with the bar or the
  // key-setting button.
  void ParkEditor();
  void ResumeEditor();
  // Closes an open editor without saving.
  void CloseEditor();
  void AddKeyByRightClick();
  // The editor follows the video after the window moved, turned or changed size.
  void RelayoutCover();
  bool CoverVisible() const;
  void HideHint();
  // The pad's editor goes (the window ends or takes another pad).
  void CloseCover();

  const KeyDataManager& Data() const { return keyData_; }
  KeyCoverWnd* Cover() const { return cover_; }

 private:
  MappedKeyView View(POINT cursor = {}) const;
  void AskMapping();
  void LeaveEditor();
  void ShowEditor(bool shown);

  DuiLib::CPaintManagerUI& pm_;
  const PlayParams& params_;
  HandlerCalls& calls_;
  VideoHost& window_;
  Host host_;
  KeyDataManager keyData_;
  MappedKeyTouches mappedKeys_;
  KeyCoverWnd* cover_ = nullptr;
  bool on_ = false;
  bool editorWanted_ = false;         // the editor opens when the mapping arrives
  bool editorParked_ = false;         // hidden with its edits while full screen's bar is away
  bool mouseHeld_ = false;            // the left button is down while key mapping is on
  std::string savingKeysJson_;        // sent to be saved, in force once the save succeeded
  bool closeAfterKeysSaved_ = false;  // the user closed the window choosing to save the edited keys
};
