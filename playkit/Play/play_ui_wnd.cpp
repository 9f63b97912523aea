#include "playkit/Play/play_ui_wnd.h"

#include <chrono>

#include "playkit/Play/VideoImage/video_image_ui.h"
#include "playkit/Play/Setquality/setquality_ui.h"
#include "playkit/Play/delay_record.h"
#include "playkit/Play/task_key.h"
#include "playkit/Play/play_settings.h"
#include "PlaySingleApi.h"
#include "PlaySyncApi.h"
#include "playkit/PlayerManager/yun_player.h"
#include "playkit/Util/play_services.h"
#include "Util/text_convert.h"
#include "win/display.h"

using namespace DuiLib;

void ForgetPlayWnd(PlaySingleHandler* handler);

namespace {

constexpr UINT kWriteDelayMessage = 21161;  // the main client asks for the session's delay record
constexpr char kLibraryVersion[] = "1.00.004";

std::int64_t NowMs() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch())
      .count();
}

// Touch actions of the SDK.
constexpr int kTouchUp = 1;

}  // namespace

PlayUIWnd::PlayUIWnd() : taskGeneration_(playkit::NewTaskGeneration()) {
  PLOG_W("****** %s start******", kLibraryVersion);
}

PlayUIWnd::~PlayUIWnd() { PLOG_D("~PlayUIWnd"); }

bool PlayUIWnd::Create(PlaySingleHandler* handler, const LaunchInfo& launch) {
  calls_.SetSingle(handler);
  if (!CResourceManager::GetInstance()->GetText(L"id_text_set_auto"))
    CResourceManager::GetInstance()->LoadLanguage(L"Language\\zh-CN.xml");
  params_ = ReadPlayParams(launch.json);
  if (params_.showRecord) keys_.SetOn(false);
  DWORD style = WS_POPUP;
  if (GetSystemMetrics(SM_CMONITORS) > 1 && DataManager::Instance()->playerWindowVersion == 1)
    style |= WS_CAPTION | WS_THICKFRAME | WS_MINIMIZEBOX;
  const std::wstring title = ::Utf8ToWide(params_.padName.empty() ? params_.padCode : params_.padName);
  if (!CWindowWnd::Create(nullptr, title.c_str(), style, 0, 0, 0, kDefaultWidth, kDefaultHeight)) return false;
  calls_.WndCreate(GetHWND());
  ShowWindow(true, true);
  keys_.LoadPad(params_.padCode);
  keys_.ReportKeyboardState();
  keys_.ShowMode();
  InitWindowPosition();
  ApplyIosLayout();
  if (CControlUI* record = m_pm.FindControl(_T("hlay_record"))) record->SetVisible(params_.showRecord);
  CreateToolBars();
  BeginPlay();
  return true;
}

void PlayUIWnd::InitWindow() {
  const std::intptr_t mainWnd = DataManager::Instance()->mainWnd.load();
  if (mainWnd) {
    RECT r{};
    ::GetWindowRect(reinterpret_cast<HWND>(mainWnd), &r);
    monitorScale_ = GetMonitorScaleAt(r.left, r.right - r.left);
    // Without a main client (a play window opened by hand) nothing is watched.
    ::SetTimer(GetHWND(), kMainWndTimer, 100, nullptr);
  }
  streamReport_.Start();
  // The main client closes play windows, asks them for their delay record, clears their least size before
  // it arranges them and answers a pad switch that found no pad; none carries a pointer, and the layer
  // lets them in only from processes of this user.
  for (UINT msg : {static_cast<UINT>(WM_CLOSE), kWriteDelayMessage, kClearMinSizeMessage, kNoNeighbourMessage})
    ChangeWindowMessageFilter(msg, MSGFLT_ADD);
  layout_.Attach();
  fullScreen_.Attach();
  maxBtn_ = m_pm.FindControl(_T("max_btn"));
  reconnectLayout_ = m_pm.FindControl(_T("reconnect_layout"));
  if (maxBtn_) maxBtn_->SetEnabled(false);
  if (CControlUI* bar = layout_.RightBar()) bar->SetEnabled(false);
  ShowPadNames();
  InitMessagesAndLayout();
  quality_.Create();
  // Stream events reach the window even when its pop-up could not be made.
  WndBridge::Instance()->Register(params_.padCode, this);
  UpdateQualityButton(StartLevelFromSettings());
}

void PlayUIWnd::InitWindowPosition() { place_.Restore(); }

void PlayUIWnd::SaveWindowPosition() { place_.Save(); }

WindowPlace::Sink PlayUIWnd::WindowPlaceSink() {
  return WindowPlace::Sink{
      .hwnd = [this] { return GetHWND(); },
      .dpiScale = [this] { return DpiScale(); },
      .centre = [this] { CenterWindow(); },
      .fullScreen = [this] { return fullScreen_.On(); },
      .showRightBar =
          [this](bool shown) {
            ShowRightBar(shown);
            SetBtnExtendImge(shown);
          },
      .reportDirection = [this](int direction) { calls_.ScreenDirectState(direction); },
  };
}

std::shared_ptr<YunPlayer> PlayUIWnd::Session() { return session_.Get(); }

void PlayUIWnd::BeginPlay() { playback_.Begin(); }

void PlayUIWnd::StopPlay() { playback_.Stop(); }

StreamPlayback::Sink PlayUIWnd::StreamPlaybackSink() {
  return StreamPlayback::Sink{
      .hwnd = [this] { return GetHWND(); },
      .sessionIdReceived = [this] { return answers_.SessionIdReceived(); },
      .padType = [this] { return answers_.PadType(); },
      .videoHost = [this] { return fullScreen_.VideoHost(); },
      .showLoading = [this](bool shown) { ShowLoading(shown); },
      .videoPlaced =
          [this](CVideoImageUI* video) {
            recording_.AttachTo(video);
            if (pictureState_ < 1 || pictureSize_ < 1) {
              if (maxBtn_) maxBtn_->SetEnabled(true);
              if (CControlUI* bar = layout_.RightBar()) bar->SetEnabled(true);
            }
          },
      .recordsInput = [this] { return recording_.RecordsInput(); },
      .stopped = [this] { ShowControlMode(false); },
      .closeUnlessMacro = [this](HWND self) { CloseUnlessMacro(self); },
  };
}

int PlayUIWnd::LoadingTop() {
  // The title bar stays uncovered: a window that cannot connect can still be closed.
  if (fullScreen_.On()) return 0;
  return static_cast<int>(kTitleHeight * DpiScale());
}

PictureQuality::Sink PlayUIWnd::PictureQualitySink() {
  return PictureQuality::Sink{
      .hwnd = [this] { return GetHWND(); },
      .applyLevel =
          [this](int level) {
            auto session = Session();
            if (session && session->connected.load()) session->SetVideoLevel(level);
          },
  };
}

LRESULT PlayUIWnd::HandleCustomMessage(UINT msg, WPARAM wParam, LPARAM lParam, BOOL& handled) {
  handled = TRUE;
  switch (msg) {
    case kVideoFrameMessage:
      if (CVideoImageUI* video = video_.Video()) video->Invalidate();
      return 0;
    case StreamPlayback::kFailedMessage: playback_.ShowFailed(); return 0;
    case kWriteDelayMessage: WriterDelayInfo(); return 0;
    case kVideoRotationMessage: OnStreamTurned(wParam <= 1 ? static_cast<int>(wParam) : -1); return 0;
    default: handled = FALSE; return WindowImplBase::HandleCustomMessage(msg, wParam, lParam, handled);
  }
}

void PlayUIWnd::OnStreamTurned(int direction) {
  if (direction == 0 || direction == 1) SyncDirectionFromStream(direction);
  // The window has its pad's shape now: a more bar the user left open opens again.
  toolBars_.Restore(fullScreen_.On(), [this] { return ReadMoreBarState(); });
}

bool PlayUIWnd::OnWindowTimer(UINT_PTR id) {
  switch (id) {
    case kMainWndTimer: CloseWithoutMainWindow(); return true;
    case kScrollEndTimer:
      ::KillTimer(GetHWND(), kScrollEndTimer);
      if (CVideoImageUI* video = video_.Video()) video->EndScrollTouch();
      return true;
    case CVideoImageUI::kScrollMoveTimer:
      if (CVideoImageUI* video = video_.Video())
        video->StepScrollTouch();
      else
        ::KillTimer(GetHWND(), CVideoImageUI::kScrollMoveTimer);
      return true;
    case kPinchTimer: pinch_.Step(); return true;
    case kShotWaitTimer: recording_.ShotWaitTick(toolBars_.ToolBar()); return true;
    default:
      // Group control, the host's commands, the session's events and the layout's own timers.
      return streamReport_.OnTimer(id) || OnSyncTimer(id) || OnSessionEventTimer(id) || HandleLayoutTimer(id);
  }
}

void PlayUIWnd::CloseWithoutMainWindow() {
  if (::IsWindow(reinterpret_cast<HWND>(DataManager::Instance()->mainWnd.load()))) return;
  ::KillTimer(GetHWND(), kMainWndTimer);
  PLOG_W("main window gone, closing the play window");
  ::DestroyWindow(GetHWND());
}

LRESULT PlayUIWnd::OnDestroy(UINT msg, WPARAM wParam, LPARAM lParam, BOOL& handled) {
  // The host stops its commands here, while this object still exists.
  SaveWindowPosition();
  // Later windows open with the list as this one was closed with it.
  if (const auto open = toolBars_.OpenAtClose()) SaveMoreBarState(*open ? 1 : 0);
  closing_ = true;
  ::KillTimer(GetHWND(), kMainWndTimer);
  streamReport_.Stop();
  ::KillTimer(GetHWND(), kScrollEndTimer);
  ::KillTimer(GetHWND(), CVideoImageUI::kScrollMoveTimer);
  calls_.WndDestroy();
  return WindowImplBase::OnDestroy(msg, wParam, lParam, handled);
}

void PlayUIWnd::OnFinalMessage(HWND hwnd) {
  keys_.CloseCover();
  if (layout_.RightBar()) place_.SaveBar(layout_.RightBarShown());
  WriterDelayInfo();
  StopPlay();
  WindowImplBase::OnFinalMessage(hwnd);
  WndBridge::Instance()->Unregister(params_.padCode, this);
  quality_.Destroy();
  loading_.Destroy();
  if (PlaySingleHandler* single = calls_.SingleAnyMode()) ForgetPlayWnd(single);
  LeaveSyncHandler();
  PLOG_E("OnFinalMessage");
  if (calls_.SingleAnyMode()) ::PostQuitMessage(0);
  delete this;
}

void PlayUIWnd::WriterDelayInfo() {
  if (params_.padCode.empty() || DataManager::Instance()->syncMode.load()) return;
  const std::deque<int> delays = Delays();
  if (delays.empty()) return;
  auto session = Session();
  const int level = session ? session->GetVideoLevel() : 1;
  PLOG_W("videoLevel = %d", level);
  WriteDelayRecord(DataManager::Instance()->userId, params_.padCode, level, delays, NowMs());
}

StreamReport::Sink PlayUIWnd::StreamReportSink() {
  return StreamReport::Sink{
      .hwnd = [this] { return GetHWND(); },
      .session = [this] { return Session(); },
      .padType = [this] { return answers_.PadType(); },
      .lastDelay = [this] { return delays_.Last(); },
      .qualityLevel = [this] { return quality_.Level(); },
      .fullScreen = [this] { return fullScreen_.On(); },
      .report = [this](const char* keyword, const std::string& params) { RaiseReport(keyword, params); },
  };
}

std::deque<int> PlayUIWnd::Delays() { return delays_.All(); }

void PlayUIWnd::OnFirstFrame() {
  PLOG_I("%s first frame", params_.padCode.c_str());
  if (!video_.Video()) return;
  // The main client times how long a stream takes to its first picture.
  calls_.GatherPlayInfo("3", answers_.PadType());
  // The pad's orientation until it reports a turn: the shape of its frames. Called while painting: the
  // window turns after the paint.
  PostMessage(kVideoRotationMessage, video_.FrameLies() ? 1 : 0);
}

void PlayUIWnd::SendMouseTouch(int frameWidth, int frameHeight, int uiEvent, int drawRotation, const RECT& drawRect,
                               int x, int y) {
  touches_.Mouse(frameWidth, frameHeight, uiEvent, drawRotation, drawRect, x, y);
}

void PlayUIWnd::SendMultiTouch(int frameWidth, int frameHeight, int uiEvent, const std::vector<TouchPt>& points,
                               int drawRotation, const RECT& drawRect) {
  touches_.Multi(frameWidth, frameHeight, uiEvent, points, drawRotation, drawRect);
}

void PlayUIWnd::SendVideo(int type, const char* data, int length) {
  auto session = Session();
  if (session && session->connected.load() && !closing_) session->view_sendVideo(type, data, length);
}

void PlayUIWnd::SendAudio(int type, const char* data, int length) {
  auto session = Session();
  if (session && session->connected.load() && !closing_) session->view_sendAudio(type, data, length);
}

void PlayUIWnd::TouchEvent(int action, int x, int y, int /*pointer*/, float pressure) {
  if (auto session = Session()) session->view_sendTouchEvent(action, action == kTouchUp ? 0 : 1, &x, &y, &pressure);
}

void PlayUIWnd::KeyEvent(int action, int keyCode) {
  if (auto session = Session()) session->view_sendKeyEvent(action, keyCode);
}

void PlayUIWnd::Accelerometer(float x, float y, float z) {
  if (auto session = Session()) session->view_sendInputAccelerometer(x, y, z);
}

void RegisterPlayUIWnd() {
  SetPlayWndFactory([] { return new PlayUIWnd(); });
}

namespace {
// The library's handlers make this window from the moment it is loaded.
const bool kPlayUIWndRegistered = (RegisterPlayUIWnd(), true);
}  // namespace
