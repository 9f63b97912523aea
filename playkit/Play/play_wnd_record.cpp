// Recording the pad's screen from the play window's record bar: start, pause
// and resume, stop, then keep the file under a name or give it up.
#include <ctime>

#include "MsgBox/MsgBoxWnds.h"
#include "playkit/Play/VideoImage/video_image_ui.h"
#include "playkit/Play/play_settings.h"
#include "playkit/Play/play_ui_wnd.h"
#include "playkit/Util/play_services.h"
#include "Util/text_convert.h"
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

}  // namespace

void PlayUIWnd::AttachRecorder(CVideoImageUI* video) {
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

void PlayUIWnd::ShowRecordLayout(bool recording) {
  if (CControlUI* start = m_pm.FindControl(_T("hlay_record_start"))) start->SetVisible(!recording);
  if (CControlUI* running = m_pm.FindControl(_T("hlay_record_stop_pause"))) running->SetVisible(recording);
  if (auto* pause = dynamic_cast<CButtonUI*>(m_pm.FindControl(_T("btn_pause_record")))) {
    pause->SetTag(0);
    pause->SetBkImage(_T("PlayUI/pause_record.png"));
  }
  if (CControlUI* time = m_pm.FindControl(_T("lab_time"))) {
    time->SetText(L"00:00:00");
    m_pm.KillTimer(time, kRecordClockTimer);
    if (recording) m_pm.SetTimer(time, kRecordClockTimer, kClockPeriodMs);
  }
  // The recording keeps the size it started with.
  if (recording) {
    sizeBox_ = m_pm.GetSizeBox();
    m_pm.SetSizeBox(RECT{});
  } else {
    m_pm.SetSizeBox(sizeBox_);
  }
}

void PlayUIWnd::StartRecording() {
  if (IsRecording()) return;
  if (DataManager::Instance()->recordCount.load() >= 1) {
    CJustShowMsgBox box(GetHWND());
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
  ShowRecordLayout(true);
  AttachRecorder(m_pVideo);
  SendReport("padscreenpage_record_click", "");
}

void PlayUIWnd::ToggleRecordPause() {
  auto* pause = dynamic_cast<CButtonUI*>(m_pm.FindControl(_T("btn_pause_record")));
  CControlUI* time = m_pm.FindControl(_T("lab_time"));
  if (!recorder_ || !pause || !time) return;
  if (recorder_->State() == recorder::RecorderState::Recording && recorder_->Pause()) {
    m_pm.KillTimer(time, kRecordClockTimer);
    pause->SetTag(1);
    pause->SetBkImage(_T("PlayUI/start_record.png"));
  } else if (recorder_->State() == recorder::RecorderState::Paused && recorder_->Resume()) {
    pause->SetTag(0);
    pause->SetBkImage(_T("PlayUI/pause_record.png"));
    m_pm.SetTimer(time, kRecordClockTimer, kClockPeriodMs);
  }
  ShowRecordClock();
}

void PlayUIWnd::ShowRecordClock() {
  CControlUI* time = m_pm.FindControl(_T("lab_time"));
  if (!time || !recorder_) return;
  time->SetText(::Utf8ToWide(recorder::FormatRecordTime(recorder_->ElapsedMs())).c_str());
  time->Invalidate();
}

void PlayUIWnd::StopRecording() {
  if (!recorder_ || !IsRecording()) return;
  const HWND self = GetHWND();
  if (m_pVideo) m_pVideo->SetFrameSink(nullptr);
  if (CControlUI* time = m_pm.FindControl(_T("lab_time"))) m_pm.KillTimer(time, kRecordClockTimer);
  bool kept = false;
  if (recorder_->Stop()) {
    recorder::ScreenRecorder* rec = recorder_.get();
    kept = AskToKeepRecording(self, SuggestedName(params_.padCode),
                              [this, rec](const std::string& name) { return rec->Keep(name, &keptRecording_); });
    if (!::IsWindow(self)) return;  // closed while the dialog was up
    if (!kept) recorder_->Discard();
  } else {
    PLOG_E("the recording could not be finished: %s", recorder_->LastError().c_str());
  }
  ShowRecordLayout(false);
  if (!kept) return;
  PLOG_I("recording kept");
  ::PostMessageW(reinterpret_cast<HWND>(DataManager::Instance()->mainWnd.load()), kRecordSavedMessage,
                 static_cast<WPARAM>(params_.padId), 0);
  if (!params_.macroMode) Close(0);
}
