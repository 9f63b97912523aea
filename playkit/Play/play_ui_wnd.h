// The play window of one pad: opens from the launch text at the pad's saved
// place, plays the pad's stream in its video control, sends the user's
// touches, offers the quality pop-up and writes the session's delay record
// when it ends.
#pragma once

#include <atomic>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>

#include "KeySettings/key_data_manager.h"
#include "KeySettings/mapped_key_touches.h"
#include "Play/VideoImage/video_host.h"
#include "Play/play_params.h"
#include "Play/play_wnd.h"
#include "Play/player_data_helper.h"
#include "PlayerManager/wnd_bridge.h"
#include "duilib/UIlib.h"

class CSetqualityUI;
class CVideoImageUI;
class KeyCoverWnd;
class PopLoadingUI;
class YunPlayer;

class PlayUIWnd : public PlayWnd,
                  public DuiLib::WindowImplBase,
                  public PlayerDataHelper,
                  public StreamEventSink,
                  public VideoHost {
 public:
  static constexpr UINT_PTR kMainWndTimer = 21094;
  static constexpr UINT_PTR kStreamStatsTimer = 21146;
  static constexpr UINT_PTR kScrollEndTimer = 21148;
  static constexpr int kDefaultWidth = 424;
  static constexpr int kDefaultHeight = 704;
  static constexpr int kTitleHeight = 40;

  PlayUIWnd();
  ~PlayUIWnd() override;

  // PlayWnd
  bool Create(PlaySingleHandler* handler, const LaunchInfo& launch) override;
  HWND Hwnd() const override { return GetHWND(); }
  std::string PadCode() const override { return params_.padCode; }
  bool IsClosing() const override { return closing_.load(); }
  void SendVideo(int type, const char* data, int length) override;
  void SendAudio(int type, const char* data, int length) override;
  void TouchEvent(int action, int x, int y, int pointer, float pressure) override;
  void KeyEvent(int action, int keyCode) override;
  void Accelerometer(float x, float y, float z) override;
  void ClipboardText(const std::string& text) override;

  // Kit
  LPCTSTR GetWindowClassName() const override { return _T("PlayUI"); }
  void InitWindow() override;
  void Notify(DuiLib::TNotifyUI& msg) override;
  LRESULT HandleCustomMessage(UINT msg, WPARAM wParam, LPARAM lParam, BOOL& handled) override;
  LRESULT OnDestroy(UINT msg, WPARAM wParam, LPARAM lParam, BOOL& handled) override;
  void OnFinalMessage(HWND hwnd) override;

  void BeginPlay();
  void StopPlay();
  void WriterDelayInfo();
  void UpdateQualityButton(int level);
  void SetBtnExtendImge(bool extended);
  void InitWindowPosition();
  void SaveWindowPosition();

  // StreamEventSink
  HWND SinkHwnd() const override { return GetHWND(); }
  void OnStreamConnected(int controlMode) override;
  void OnStreamDisconnected(int errorCode) override;
  void OnNetworkDelay(int ms) override;

  // VideoHost
  HWND VideoHwnd() const override { return GetHWND(); }
  std::string VideoPadCode() const override { return params_.padCode; }
  bool IsFullScreen() const override { return fullScreen_; }
  int Orientation() const override { return orientation_; }
  void OnFirstFrame() override;
  void SendMouseTouch(int frameWidth, int frameHeight, int uiEvent, int drawRotation, const RECT& drawRect, int x,
                      int y) override;
  void SendMultiTouch(int frameWidth, int frameHeight, int uiEvent, const std::vector<TouchPt>& points,
                      int drawRotation, const RECT& drawRect) override;

  // For the window's tests and the paint benchmark.
  CVideoImageUI* Video() const { return m_pVideo; }
  std::shared_ptr<YunPlayer> Session();
  CSetqualityUI* QualityPopup() const { return qualityPopup_; }
  PopLoadingUI* LoadingPopup() const { return loadingPopup_; }
  int QualityLevel() const { return qualityLevel_; }
  std::deque<int> Delays();

 public:
  // Key mapping
  // A key for the key-mapping overlay (what TranslateKey routes there); message: key down or up.
  void HandleMappedKey(int vk, UINT message);
  // Key mapping on and a video to take the keys.
  bool KeyMappingActive() const { return keyMappingOn_ && m_pVideo; }
  // "btn_key_setting": asks the main client for the pad's mapping and opens the editor with it;
  // with the editor open, closes it without saving.
  void OpenKeySetting();
  void ListKeyMapping(const std::string& json) override;
  void SwitchKeyMapping() override;
  void SaveKeyMapping(int result) override;
  // Where the editor's saved mapping goes (the main client sends it to the service).
  using KeyMappingSaver = std::function<void(const std::string& padCode, const std::string& json)>;
  void SetKeyMappingSaver(KeyMappingSaver saver) { keySaver_ = std::move(saver); }
  void SaveEditedKeys(const std::string& json);
  const KeyDataManager& KeyData() const { return keyData_; }
  KeyCoverWnd* KeyCover() const { return keyCover_; }
  bool KeyMappingOn() const { return keyMappingOn_; }
  // The editor follows the video after the window moved, turned or changed size.
  void RelayoutKeyCover();
  bool HandleMappedMouse(int uiEvent, POINT cursor) override;
  void OnEditorRightClick() override;
  void OnVideoRectChanged() override;

 protected:
  DuiLib::CDuiString GetSkinFile() override { return _T("PlayUI/xml/PlayWnd.xml"); }
  void Unhandled(const char* command, const std::string& arguments) override;

 private:
  void ApplyOrientation(int orientation);
  void ShowQualityPopup();
  void ShowLoading(bool show);
  void ShowPlaybackFailed();
  void ReportKeyboardState();

  PlaySingleHandler* singleHandler_ = nullptr;
  PlayParams params_;
  std::string padType_ = "Android";
  bool keyMappingOn_ = false;
  bool sessionIdReceived_ = false;
  bool fullScreen_ = false;
  int orientation_ = 0;  // 0 portrait, 1 landscape
  int pictureState_ = 0;
  int pictureSize_ = 0;
  int qualityLevel_ = 0;
  std::atomic<bool> closing_{false};  // read by the host's channel thread
  bool touchDown_ = false;

  std::mutex sessionLock_;  // the host's channel thread sends frames through the session
  std::shared_ptr<YunPlayer> playSession_;
  CVideoImageUI* m_pVideo = nullptr;
  PopLoadingUI* loadingPopup_ = nullptr;
  CSetqualityUI* qualityPopup_ = nullptr;

  std::mutex delayLock_;
  std::deque<int> delayList_;

  DuiLib::CControlUI* webrect_ = nullptr;
  DuiLib::CControlUI* fullPlay_ = nullptr;
  DuiLib::CControlUI* maxBtn_ = nullptr;
  DuiLib::CControlUI* rightBar_ = nullptr;
  DuiLib::CControlUI* reconnectLayout_ = nullptr;

  // Key mapping
  MappedKeyView KeyView(POINT cursor = {}) const;
  // On the UI thread: the host hands the mapping and the save's result over from its channel thread.
  void ApplyKeyMapping(const std::string& json);
  void ApplyKeyMappingSaved(int result);
  void ShowKeyEditor(bool shown);
  void CloseKeyMapping();
  KeyDataManager keyData_;
  MappedKeyTouches mappedKeys_;
  KeyCoverWnd* keyCover_ = nullptr;
  bool keyEditorWanted_ = false;  // the editor opens when the mapping arrives
  bool mouseHeld_ = false;        // the left button is down while key mapping is on
  KeyMappingSaver keySaver_;
  std::string savingKeysJson_;  // sent to be saved, in force once the save succeeded
};

// Makes PlayUIWnd the window the handlers create.
void RegisterPlayUIWnd();
