// The play window of one pad: opens from the launch text at the pad's saved
// place, plays the pad's stream in its video control, sends the user's
// touches, offers the quality pop-up and writes the session's delay record
// when it ends.
#pragma once

#include <atomic>
#include <bitset>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "playkit/Play/Record/save_record_ui.h"
#include "playkit/Play/SshInfo/ssh_info_ui.h"  // Group control
#include "playkit/Play/ToolBar/more_bar_wnd.h"
#include "playkit/Play/ToolBar/tool_bar_observer.h"
#include "playkit/Play/ToolBar/tool_bar_ui.h"
#include "playkit/Play/ToolBar/tool_tips_ui.h"
#include "playkit/Play/VideoImage/video_host.h"
#include "playkit/Play/bar_layout.h"
#include "playkit/Play/connection_recovery.h"
#include "playkit/Play/control_right.h"
#include "playkit/Play/full_screen.h"
#include "playkit/Play/full_screen_bars.h"
#include "playkit/Play/group_control.h"
#include "playkit/Play/handler_calls.h"
#include "playkit/Play/host_commands.h"
#include "playkit/Play/ios_advert_area.h"
#include "playkit/Play/key_mapping_controller.h"
#include "playkit/Play/loading_cover.h"
#include "playkit/Play/network_delays.h"
#include "playkit/Play/pad_clipboards.h"
#include "playkit/Play/pad_keyboard.h"
#include "playkit/Play/pad_switch.h"
#include "playkit/Play/pad_text_input.h"
#include "playkit/Play/pad_touches.h"
#include "playkit/Play/picture_quality.h"
#include "playkit/Play/recovery_flow.h"
#include "playkit/Play/screen_direction.h"
#include "playkit/Play/screen_recording.h"
#include "playkit/Play/session_answers.h"
#include "playkit/Play/shared_session.h"
#include "playkit/Play/stream_playback.h"
#include "playkit/Play/stream_report.h"
#include "playkit/Play/tool_bar_actions.h"
#include "playkit/Play/tool_bar_tips.h"
#include "playkit/Play/tool_bars.h"
#include "playkit/Play/video_placement.h"
#include "playkit/Play/wheel_pinch.h"
#include "playkit/Play/window_buttons.h"
#include "playkit/Play/window_place.h"
#include "playkit/Play/window_shape.h"
#include "playkit/Play/play_params.h"
#include "playkit/Play/play_wnd.h"
#include "playkit/Play/player_data_helper.h"
#include "playkit/PlayerManager/wnd_bridge.h"
#include "playkit/VideoRecorder/screen_recorder.h"
#include "duilib/UIlib.h"
#include "win/imm.h"

class CSetqualityUI;
class CVideoImageUI;
class KeyCoverWnd;
class PopLoadingUI;
class YunPlayer;

class PlayUIWnd : public PlayWnd,
                  public DuiLib::WindowImplBase,
                  public PlayerDataHelper,
                  public StreamEventSink,
                  public VideoHost,
                  public ToolBarObsrver {
 public:
  static constexpr UINT_PTR kMainWndTimer = 21094;
  static constexpr UINT_PTR kStreamStatsTimer = StreamReport::kTimer;
  static constexpr UINT kStreamStatsPeriodMs = StreamReport::kPeriodMs;
  static constexpr UINT_PTR kScrollEndTimer = 21148;
  static constexpr int kDefaultWidth = 424;
  static constexpr int kDefaultHeight = 704;
  static constexpr int kTitleHeight = WindowShape::kTitleHeight;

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
  // Macro mode at run time: keys and closing are refused while a macro runs.
  void SetMacroMode(bool on) override;
  // The switch buttons' hot-key texts ({"hotkeyDevFront", "hotKeyDevNext"}).
  void HotKeyInfo(const std::string& json) override;
  // The iOS advert answer ({"text"}): the advert area of the iOS layout shows the text.
  void IosAdAnswer(const std::string& json) override;
  // The deep-reboot answer: the pad restarts, and the answer goes back to the host as it came.
  void DeepReboot(const std::string& json) override;
  static constexpr int kIosAdHeight = IosAdvertArea::kHeight;
  bool MacroMode() const { return params_.macroMode; }
  const PlayParams& Params() const { return params_; }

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
  void UpdateQualityButton(int level) { quality_.SetLevel(level); }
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
  bool IsFullScreen() const override { return fullScreen_.On(); }
  int Orientation() const override { return direction_.Value(); }
  void OnFirstFrame() override;
  void SendMouseTouch(int frameWidth, int frameHeight, int uiEvent, int drawRotation, const RECT& drawRect, int x,
                      int y) override;
  void SendMultiTouch(int frameWidth, int frameHeight, int uiEvent, const std::vector<TouchPt>& points,
                      int drawRotation, const RECT& drawRect) override;

  // For the window's tests and the paint benchmark.
  CVideoImageUI* Video() const { return video_.Video(); }
  std::shared_ptr<YunPlayer> Session();
  CSetqualityUI* QualityPopup() const { return quality_.Popup(); }
  PopLoadingUI* LoadingPopup() const { return loading_.Popup(); }
  int QualityLevel() const { return quality_.Level(); }
  std::deque<int> Delays();

  // Buttons, tool bar and screen recording
  static constexpr UINT kRecordSavedMessage = ScreenRecording::kRecordSavedMessage;
  static constexpr UINT kRecordClockTimer = ScreenRecording::kRecordClockTimer;
  void OnToolVolumeUp() override;
  void OnToolVolumeDown() override;
  void OnToolChangeOrientation() override;
  void OnToolOpenClipboard() override;
  void OnToolScreenshot() override;
  void OnToolOpenScreenshotDir() override;
  void OnToolRestart() override;
  void OnToolReset() override;
  void OnToolShake() override;
  void OnToolPreviousPad() override;
  void OnToolNextPad() override;
  void OnToolSshInfo() override;
  void OnToolOpenMoreBar() override;
  void OnToolLiveStream() override;
  void OnToolArrangeWindows() override;
  void OnToolGps() override;
  void SendReport(const std::string& keyword, const std::string& params);
  void SetZOrder(HWND insertAfter);
  void ReloadToolBar() override;
  void ScreenshotClick() override;
  ToolBarUI* ToolBar() const { return toolBars_.ToolBar(); }
  MoreBarWnd* MoreBar() const { return toolBars_.MoreBar(); }
  CToolTipsUI* ToolTips() const;
  recorder::ScreenRecorder* Recorder() const { return recording_.Recorder(); }
  const std::string& KeptRecording() const { return recording_.Kept(); }

  // Window messages, layout, full screen, pinch, paste and keyboard
  static constexpr UINT_PTR kRightBarHideTimer = FullScreenBars::kRightBarHideTimer;
  static constexpr UINT_PTR kTopBarHideTimer = FullScreenBars::kTopBarHideTimer;
  static constexpr UINT_PTR kCopySuccessTimer = BarLayout::kCopySuccessTimer;
  static constexpr UINT_PTR kPinchTimer = WheelPinch::kTimer;
  // From play management before it sizes the window: no minimum size until the user sizes it.
  static constexpr UINT kClearMinSizeMessage = 3017;
  // From play management: the asked pad switch found no pad that way.
  static constexpr UINT kNoNeighbourMessage = 3013;
  bool MinSizeCleared() const { return shape_.MinSizeCleared(); }
  static constexpr std::size_t kMaxPasteBytes = 4096;
  LRESULT HandleMessage(UINT msg, WPARAM wParam, LPARAM lParam) override;
  LRESULT OnNcHitTest(UINT msg, WPARAM wParam, LPARAM lParam, BOOL& handled) override;
  bool IsRecording() const { return recording_.IsRecording(); }
  void RelayoutBars(const RECT* sizing = nullptr);
  void ShowRightBar(bool show);
  void ArmRightBarHide();
  void ArmTopBarHide();
  void ArmCopySuccessHide();
  void SetScreenDirection(int direction);
  void ToggleScreenDirection();
  void ApplyScreenDirection();
  void SyncDirectionFromStream(int direction);
  void SetFullScreen(bool on);
  void KeyInput(UINT message, int virtualKey);
  void SendKey(int action, int linuxCode);
  void SendInputText(const char* text, int length);
  std::string GetInputText();
  void OnRecvOutputCursor(int state) override;
  void SetKeyMappingOn(bool on) { keys_.SetOn(on); }
  bool PadInputActive() const { return textInput_.PadInputActive(); }
  static bool IsPinchRunning() { return WheelPinch::Running(); }

  // Group control: a window of the multi-window handler
  bool CreateSync(PlayWndHandler* handler, const LaunchInfo& launch) override;
  int Role() const override { return params_.wndRole; }
  std::int64_t PadId() const override { return params_.padId; }
  bool IsConnected() override;
  void SwitchPad(const LaunchInfo& launch) override;
  // The host's switch to the previous or next pad (a launch text): the window plays that pad, and the host
  // moves its channel to the pad's slots.
  void SwitchDev(const std::string& launchText) override;
  void CloseForGroup() override;
  // A location (longitude, latitude) into the pad.
  void Location(float longitude, float latitude) override;
  // The group's commands and the window's answers (play_wnd_sync.cpp).
  static constexpr UINT_PTR kSshInfoTimer = HostCommands::kSshInfoTimer;
  static constexpr UINT kSshInfoAskMs = HostCommands::kSshInfoAskMs;
  void SshInfo(const std::string& json) override;
  void CheckDevConnect(int interval) override;
  void SwitchDevToolTips(const std::string& previous, const std::string& next) override;
  SshInfoUI* SshWindow() const { return hostCommands_.SshWindow(); }
  const std::string& PadType() const { return answers_.PadType(); }
  bool GroupLoaded() const { return group_.Loaded(); }
  // End of group control

  // Session events and recovery
  static constexpr UINT_PTR kVideoRelayoutTimer = ControlRight::kVideoRelayoutTimer;
  static constexpr UINT_PTR kControlStateTimer = GroupControl::kControlStateTimer;
  void PopupErrorMsg(int code, const std::wstring& text);
  void OnDisconnected(int code);
  void OnRecvControlAuthChange(int state);
  void OnRecvControlAuthChangeNotify(int state) override;
  // "控制中" in the title bar and in full screen: only while the pad is connected and controlled.
  void ShowControlMode(bool shown);
  void OnRecvMicRequest(int type, int state);
  void OnRecvCameraRequest(int type, int state, int width, int height);
  void OnRecvNetworkDelay(int ms);
  void OnRecvControlRequest();
  void OnRecvControlTime(int seconds);
  void OnCopyToRemoteResult(int result) override;
  void OnRecvCopyFromRemote(const std::string& json) override;
  void OnRecvClipBoardText(const std::string& text);
  void OnRecvRefreshResult(const std::string& json);
  // The main client could give no session for the pad: the reason (or a text of the window's) is shown and
  // the window closes.
  void OnNoSession(const std::string& reason);
  // The multi-window handler of group control, for a window its handler did not make (tests).
  void SetSyncHandler(PlayWndHandler* handler) { calls_.SetSync(handler); }
  void OnCameraRequest(int type, int state, int width, int height) override;
  void OnAudioRequest(int type, int state) override;
  void OnControlRequest(int value) override;
  void OnControlTime(int seconds) override;
  void PadInfo(const std::string& json) override;
  void SessionInfo(const std::string& json) override;
  int ReconnectCount() const { return recovery_.Reconnects(); }
  int RefreshCount() const { return recovery_.Refreshes(); }
  // The text of the last message box a play window of the process showed.
  static std::wstring LastBoxText();

  // Key mapping
  // A key for the key-mapping overlay (what TranslateKey routes there); message: key down or up.
  void HandleMappedKey(int vk, UINT message);
  // Key mapping on and a video to take the keys.
  bool KeyMappingActive() const { return keys_.Active(); }
  // "btn_key_setting": asks the main client for the pad's mapping and opens the editor with it;
  // with the editor open, leaves it (asking first when keys were changed).
  void OpenKeySetting();
  void ListKeyMapping(const std::string& json) override;
  void SwitchKeyMapping() override;
  void SaveKeyMapping(int result) override;
  static constexpr int kOperationModeFromButton = KeyMappingController::kOperationModeFromButton;
  void ToggleOperationMode();
  // The editor's saved mapping goes to the handler that made the window; the main client sends it to
  // the service and answers with SaveKeyMapping.
  void SaveEditedKeys(const std::string& json);
  const KeyDataManager& KeyData() const { return keys_.Data(); }
  KeyCoverWnd* KeyCover() const { return keys_.Cover(); }
  bool KeyMappingOn() const { return keys_.On(); }
  // The editor follows the video after the window moved, turned or changed size.
  void RelayoutKeyCover();
  bool HandleMappedMouse(int uiEvent, POINT cursor) override;
  void OnEditorRightClick() override;
  void OnVideoRectChanged() override;

 protected:
  DuiLib::CDuiString GetSkinFile() override { return _T("PlayUI/xml/PlayWnd.xml"); }

 private:
  // padType "IOS" with padGrade "1": the main window hears of it (3034), the advert area opens under the
  // video and the advert is asked for. Once a pad: a switch to another pad closes it.
  void ApplyIosLayout();
  // The start and the end of a move or a resize by the user: a new size raises the window-size tip.
  void OnUserSizing(bool ended);
  SIZE sizeAtDragStart_{};
  IosAdvertArea iosAdvert_{m_pm, IosAdvertArea::Sink{
                                     .hwnd = [this] { return GetHWND(); },
                                     .resizeClient = [this](int width, int height) { ResizeClient(width, height); },
                                     .relayout = [this] { RelayoutBars(); },
                                     .askAdvert = [this] { calls_.GetIosAd(direction_.Value()); },
                                 }};
  void ShowLoading(bool show) { loading_.Show(show); }
  // Where the loading pop-up starts in the client area.
  int LoadingTop();
  void ReportFirstMappedKey();

  PlayParams params_;
  HandlerCalls calls_{params_.padCode};
  ScreenRecording recording_{m_pm, params_, calls_};
  GroupControl group_{params_, calls_};
  ToolBarTips tips_{params_};
  PadKeyboard keyboard_{PadKeyboard::Sink{
      .key = [this](int action, int code) { SendKey(action, code); },
      .text = [this](const std::string& text) { SendInputText(text.c_str(), static_cast<int>(text.size())); },
      .mappedKey = [this](int vk, UINT message) { HandleMappedKey(vk, message); },
      .firstMappedKey = [this] { ReportFirstMappedKey(); },
  }};
  ScreenDirection direction_;
  int pictureState_ = 0;
  int pictureSize_ = 0;
  std::atomic<bool> closing_{false};  // read by the host's channel thread

  SharedSession session_;
  VideoPlacement video_{m_pm, *this};
  StreamPlayback::Sink StreamPlaybackSink();
  StreamPlayback playback_{params_, calls_, session_, video_, StreamPlaybackSink()};
  PadTouches touches_{group_, [this] { return Session(); }};
  LoadingCover loading_{
      LoadingCover::Sink{.hwnd = [this] { return GetHWND(); }, .top = [this] { return LoadingTop(); }}};
  PictureQuality::Sink PictureQualitySink();
  PictureQuality quality_{m_pm, PictureQualitySink()};

  NetworkDelays delays_{m_pm};
  StreamReport::Sink StreamReportSink();
  StreamReport streamReport_{params_, StreamReportSink()};

  DuiLib::CControlUI* maxBtn_ = nullptr;
  DuiLib::CControlUI* reconnectLayout_ = nullptr;

  // Buttons, tool bar and screen recording
  // The single-window handler, when its callbacks are the ones to raise (not in group control).
  PlaySingleHandler* SingleHandler() const;
  void CreateToolBars();
  // The rest of "close_btn": the group's question, the closing report, the close unless a macro runs.
  void CloseByUser();
  // The record bar's stop: a kept recording closes the window unless a macro runs.
  void StopRecording();
  bool PadConnected();
  ToolBars toolBars_{m_pm, *this};

  // Window messages, layout, full screen, pinch, paste and keyboard
  void InitMessagesAndLayout();
  bool HandleWindowMessage(UINT msg, WPARAM wParam, LPARAM lParam, LRESULT& result);
  bool HandleKeyMessage(UINT msg, WPARAM wParam);
  bool HandleImeMessage(UINT msg, LPARAM lParam);
  bool HandleLayoutTimer(UINT_PTR id);
  // Every timer of the window and its parts; false for the kit's own.
  bool OnWindowTimer(UINT_PTR id);
  // Timer 21094: the main client's window went, and the play window goes with it.
  void CloseWithoutMainWindow();
  // The stream's picture turned (0 upright, 1 lying; anything else only restores the more bar).
  void OnStreamTurned(int direction);
  void RefoldRightBar();
  void ShowShotWait(bool begins);
  // WM_CLOSE: true when the close is refused (a macro runs).
  bool OnCloseAsked();
  bool OnMouseWheel(WPARAM wParam);
  void OnWindowSized();
  void StopPartTimers();
  void OnFullScreenMouseMove(POINT at);
  void OnWindowMoved();
  void KeepLoadingPopupOver() { loading_.KeepOver(); }
  void RefuseCloseWhileMacroRuns();
  void OnLostFocus();
  bool PasteToPad();
  void SendPinchTouch(int action, int count, const int* x, const int* y);
  void MoveVideoTo(DuiLib::CControlUI* host);
  void ShowPlayToast(const wchar_t* textId, int font);
  double DpiScale();
  void CloseMoreBarByClick();

  FullScreenBars::Sink FullScreenBarsSink();
  FullScreenBars bars_{FullScreenBarsSink()};
  BarLayout::Sink BarLayoutSink();
  BarLayout layout_{m_pm, BarLayoutSink()};
  WindowShape::Sink WindowShapeSink();
  WindowShape shape_{m_pm, direction_, WindowShapeSink()};
  FullScreen::Sink FullScreenSink();
  FullScreen fullScreen_{m_pm, FullScreen::Parts{layout_, bars_, toolBars_, direction_, shape_}, FullScreenSink()};
  WindowButtons::Sink WindowButtonsSink();
  WindowButtons buttons_{m_pm, WindowButtons::Parts{params_, layout_, fullScreen_, quality_, keys_},
                         WindowButtonsSink()};
  LRESULT lastHitTest_ = HTCLIENT;
  PadTextInput textInput_{
      [this] { return GetHWND(); },
      [this](const std::string& text) { SendInputText(text.c_str(), static_cast<int>(text.size())); }};
  WheelPinch::Sink WheelPinchSink();
  WheelPinch pinch_{WheelPinchSink()};
  WindowPlace::Sink WindowPlaceSink();
  WindowPlace place_{*this, params_, direction_, WindowPlaceSink()};

  // Group control: a window of the multi-window handler
  // Group input goes out from the main window only, while group control is on.
  bool IsSyncMain() const { return group_.IsMain(); }
  // An event report to the handler that made the window (either kind).
  void RaiseReport(const char* keyword, const std::string& params);
  void ShowPadNames();
  // The window's last message: it leaves the group and its handler's map.
  void LeaveSyncHandler();
  PadSwitch::Sink PadSwitchSink();
  PadSwitch padSwitch_{params_, calls_, PadSwitchSink()};
  // Timers 21089 (the group's connection check) and 21147 (SSH information again).
  bool OnSyncTimer(UINT_PTR id);
  void CheckGroupConnected();
  // "close_btn" of the group's main window: asks whether the group may close;
  // false when the user kept it open. The window may be gone after it.
  bool ConfirmGroupClose();
  // The picture quality and the control mode the window closes with.
  void SendQualityReport();
  void AskSshInfo();
  // End of group control

  // Session events and recovery
  PadClipboards clipboards_{m_pm, params_, calls_,
                            PadClipboards::Sink{
                                .hwnd = [this] { return GetHWND(); },
                                .session = [this] { return Session(); },
                                .showBox = [this](const std::wstring& text) { ShowBox(text); },
                                .armCopySuccessHide = [this] { ArmCopySuccessHide(); },
                            }};
  bool SyncWithHandler() const;
  void LeaveGroup();
  void CloseUnlessMacro(HWND self);
  // A modal box; true when the user confirmed. The window may be gone after it.
  bool ShowBox(const std::wstring& text, const std::wstring& title = L"", bool withCancel = false);
  bool OnSessionEventTimer(UINT_PTR id);
  // What recovery knows of the pad being played; starts over with each pad.
  void ResetRecovery();
  // Names this window and its pad in the keys of delayed tasks; renewed at each pad switch, so a task of
  // the old pad neither runs for the new one nor holds its key.
  std::uint64_t taskGeneration_;
  ConnectionRecovery recovery_;
  RecoveryFlow::Sink RecoveryFlowSink();
  RecoveryFlow recoveryFlow_{m_pm, params_, calls_, recovery_, RecoveryFlowSink()};
  ControlRight::Sink ControlRightSink();
  ControlRight control_{m_pm, params_, calls_, recovery_, ControlRightSink()};
  HostCommands::Sink HostCommandsSink();
  HostCommands hostCommands_{params_, calls_, recovery_, HostCommandsSink()};
  SessionAnswers::Sink SessionAnswersSink();
  SessionAnswers answers_{params_, SessionAnswersSink()};
  int cameraType_ = 0;
  int cameraWidth_ = 0;
  int cameraHeight_ = 0;

  // Key mapping
  KeyMappingController::Host KeyMappingHost();
  KeyMappingController keys_{m_pm, params_, calls_, *this, KeyMappingHost()};

  // Tool tip, notices, pad switching and the screenshot wait
  static constexpr UINT_PTR kShotWaitTimer = ScreenRecording::kShotWaitTimer;
  // The main client saved the screenshots it was asked for.
  void ShowShotWaiting() override;
  void UpdateDirImg(int direction) override;
  // The screenshot button rests through a countdown on the button.
  void ShowShutcutWaiting() { recording_.StartShotWait(toolBars_.ToolBar()); }
  void RecentreNotices();
  void ShowNoNeighbourToast();
  ToolBarActions::Sink ToolBarActionsSink();
  ToolBarActions toolActions_{ToolBarActions::Parts{params_, calls_, recovery_, group_, direction_},
                              ToolBarActionsSink()};
};

// Makes PlayUIWnd the window the handlers create.
void RegisterPlayUIWnd();
