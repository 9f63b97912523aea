// The record bar and the screenshot wait of the play window.
#include "playkit/Play/screen_recording.h"

#include <ctime>
#include <utility>

#include "MsgBox/MsgBoxWnds.h"
#include "Util/text_convert.h"
#include "playkit/Play/Record/save_record_ui.h"
#include "playkit/Play/ToolBar/tool_bar_ui.h"
#include "playkit/Play/VideoImage/video_image_ui.h"
#include "playkit/Play/handler_calls.h"
#include "playkit/Play/play_params.h"
#include "playkit/Play/play_settings.h"
#include "playkit/PlayerManager/yun_player.h"
#include "playkit/Util/play_record.h"
#include "playkit/Util/play_services.h"
#include "playkit/Util/tool_path.h"
#include "win/clock.h"
#include "win/paths.h"

using namespace DuiLib;

namespace {

constexpr UINT kClockPeriodMs = 1000;

std::string SuggestedName(const std::string& padCode) {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char stamp[32];
  std::strftime(stamp, sizeof(stamp), "%Y%m%d_%H%M%S", &local);
  return padCode + "_" + stamp;
}

constexpr UINT kShotWaitStepMs = 1000;

}  // namespace

ScreenRecording::ScreenRecording(CPaintManagerUI& pm, const PlayParams& params, HandlerCalls& calls)
    : pm_(pm), params_(params), calls_(calls) {}

bool ScreenRecording::IsRecording() const {
  CControlUI* recording = pm_.FindControl(_T("hlay_record_stop_pause"));
  return recording && recording->IsVisible();
}

void ScreenRecording::AttachTo(CVideoImageUI* video) {
  if (!video) return;
  recorder::ScreenRecorder* rec = recorder_ && IsRecording() ? recorder_.get() : nullptr;
  if (!rec) {
    video->SetFrameSink(nullptr);
    return;
  }
  video->SetFrameSink([rec](const std::uint8_t* bgra, int width, int height, int stride) {
    rec->AddFrame(bgra, width, height, stride, zu::win::clock::NowMs());
  });
}

void ScreenRecording::ShowLayout(bool recording) {
  if (CControlUI* start = pm_.FindControl(_T("hlay_record_start"))) start->SetVisible(!recording);
  if (CControlUI* running = pm_.FindControl(_T("hlay_record_stop_pause"))) running->SetVisible(recording);
  if (auto* pause = dynamic_cast<CButtonUI*>(pm_.FindControl(_T("btn_pause_record")))) {
    pause->SetTag(0);
    pause->SetBkImage(_T("PlayUI/pause_record.png"));
  }
  if (CControlUI* time = pm_.FindControl(_T("lab_time"))) {
    time->SetText(L"00:00:00");
    pm_.KillTimer(time, kRecordClockTimer);
    if (recording) pm_.SetTimer(time, kRecordClockTimer, kClockPeriodMs);
  }
  // The recording keeps the size it started with.
  if (recording) {
    sizeBox_ = pm_.GetSizeBox();
    pm_.SetSizeBox(RECT{});
  } else {
    pm_.SetSizeBox(sizeBox_);
  }
}

void ScreenRecording::Start(CVideoImageUI* video, const std::shared_ptr<YunPlayer>& inputOf) {
  if (IsRecording()) return;
  if (DataManager::Instance()->recordCount.load() >= 1) {
    CJustShowMsgBox box(Hwnd());
    box.SetContent(L"您已有设备在进行宏录制");
    box.CenterWindow();
    box.ShowModal();
    return;
  }
  if (!recorder_) recorder_ = std::make_unique<recorder::ScreenRecorder>();
  if (!recorder_->Start(zu::win::paths::ToLinux(Tool::Path::Instance()->GetVideoPath()))) {
    PLOG_E("recording could not start: %s", recorder_->LastError().c_str());
    return;
  }
  ShowLayout(true);
  AttachTo(video);
  recordsInput_ = inputOf != nullptr;
  if (inputOf) inputOf->StartInputRecord();
  calls_.Report("padscreenpage_record_click", "");
}

void ScreenRecording::TogglePause() {
  auto* pause = dynamic_cast<CButtonUI*>(pm_.FindControl(_T("btn_pause_record")));
  CControlUI* time = pm_.FindControl(_T("lab_time"));
  if (!recorder_ || !pause || !time) return;
  if (recorder_->State() == recorder::RecorderState::Recording && recorder_->Pause()) {
    pm_.KillTimer(time, kRecordClockTimer);
    pause->SetTag(1);
    pause->SetBkImage(_T("PlayUI/start_record.png"));
  } else if (recorder_->State() == recorder::RecorderState::Paused && recorder_->Resume()) {
    pause->SetTag(0);
    pause->SetBkImage(_T("PlayUI/pause_record.png"));
    pm_.SetTimer(time, kRecordClockTimer, kClockPeriodMs);
  }
  ShowClock();
}

void ScreenRecording::ShowClock() {
  CControlUI* time = pm_.FindControl(_T("lab_time"));
  if (!time || !recorder_) return;
  time->SetText(::Utf8ToWide(recorder::FormatRecordTime(recorder_->ElapsedMs())).c_str());
  time->Invalidate();
}

bool ScreenRecording::Stop(CVideoImageUI* video, const std::shared_ptr<YunPlayer>& session) {
  if (!recorder_ || !IsRecording()) return false;
  const HWND self = Hwnd();
  if (video) video->SetFrameSink(nullptr);
  if (CControlUI* time = pm_.FindControl(_T("lab_time"))) pm_.KillTimer(time, kRecordClockTimer);
  // The macro's input ends with its video.
  const bool withInput = std::exchange(recordsInput_, false);
  if (session) session->StopInputRecord();
  Tool::PlayRecord::Instance()->Stop();
  bool kept = false;
  if (recorder_->Stop()) {
    recorder::ScreenRecorder* rec = recorder_.get();
    const std::int64_t seconds = static_cast<std::int64_t>(rec->ElapsedMs() / 1000);
    kept = AskToKeepRecording(self, SuggestedName(params_.padCode),
                              [this, rec, withInput, seconds](const std::string& name) {
                                if (!rec->Keep(name, &kept_)) return false;
                                // The record entry "<name>_<seconds>" holds the input lines beside the video
                                // "<name>.mp4".
                                if (withInput) Tool::PlayRecord::Instance()->SaveEntry(name, seconds);
                                return true;
                              });
    if (!::IsWindow(self)) return false;  // closed while the dialog was up
    if (!kept) recorder_->Discard();
  } else {
    PLOG_E("the recording could not be finished: %s", recorder_->LastError().c_str());
  }
  ShowLayout(false);
  if (!kept) return false;
  PLOG_I("recording kept");
  ::PostMessageW(reinterpret_cast<HWND>(DataManager::Instance()->mainWnd.load()), kRecordSavedMessage,
                 static_cast<WPARAM>(params_.padId), 0);
  return true;
}

void ScreenRecording::StartShotWait(ToolBarUI* toolBar) {
  // A wait already running starts over.
  ::KillTimer(Hwnd(), kShotWaitTimer);
  shotWaitLeft_ = kShotWaitSeconds;
  if (toolBar) toolBar->SetShotCountdown(shotWaitLeft_);
  ::SetTimer(Hwnd(), kShotWaitTimer, kShotWaitStepMs, nullptr);
}

void ScreenRecording::ShotWaitTick(ToolBarUI* toolBar) {
  if (--shotWaitLeft_ > 0) {
    if (toolBar) toolBar->SetShotCountdown(shotWaitLeft_);
    return;
  }
  EndShotWait(toolBar);
}

void ScreenRecording::EndShotWait(ToolBarUI* toolBar) {
  ::KillTimer(Hwnd(), kShotWaitTimer);
  shotWaitLeft_ = 0;
  if (toolBar) toolBar->SetShotCountdown(0);
}
