// The play window's record bar and screenshot wait: recording the pad's screen (start, pause and
// resume, stop, then keep the file under a name or give it up) and the rest of the screenshot button
// after the main client took its shots, counting the seconds down on the button.
#pragma once

#include <memory>
#include <string>

#include "duilib/UIlib.h"
#include "playkit/VideoRecorder/screen_recorder.h"

class CVideoImageUI;
class HandlerCalls;
class ToolBarUI;
class YunPlayer;
struct PlayParams;

class ScreenRecording {
 public:
  static constexpr UINT kRecordSavedMessage = 21054;  // to the main client: a recording was kept, wParam the pad id
  static constexpr UINT kRecordClockTimer = 21046;
  static constexpr UINT_PTR kShotWaitTimer = 11047;
  static constexpr int kShotWaitSeconds = 5;

  ScreenRecording(DuiLib::CPaintManagerUI& pm, const PlayParams& params, HandlerCalls& calls);

  // True while the record bar shows a recording running.
  bool IsRecording() const;
  // The recorder takes the frames the video control draws while a recording runs.
  void AttachTo(CVideoImageUI* video);
  // With a session, its input is recorded too (a macro: the lines are kept beside the video).
  void Start(CVideoImageUI* video, const std::shared_ptr<YunPlayer>& inputOf = nullptr);
  void TogglePause();
  // Stops and asks for a name; true when a recording was kept (the window closes then unless a macro
  // runs). The window may be gone after it: the caller checks its window first.
  bool Stop(CVideoImageUI* video, const std::shared_ptr<YunPlayer>& session);
  void ShowClock();

  void StartShotWait(ToolBarUI* toolBar);
  void ShotWaitTick(ToolBarUI* toolBar);
  void EndShotWait(ToolBarUI* toolBar);
  bool ShotWaitRunning() const { return shotWaitLeft_ > 0; }

  bool RecordsInput() const { return recordsInput_; }
  recorder::ScreenRecorder* Recorder() const { return recorder_.get(); }
  const std::string& Kept() const { return kept_; }

 private:
  void ShowLayout(bool recording);
  HWND Hwnd() const { return pm_.GetPaintWindow(); }

  DuiLib::CPaintManagerUI& pm_;
  const PlayParams& params_;
  HandlerCalls& calls_;
  std::unique_ptr<recorder::ScreenRecorder> recorder_;
  std::string kept_;
  RECT sizeBox_{};        // the sizing border, taken away while recording
  int shotWaitLeft_ = 0;  // seconds left of the screenshot wait; 0 when none runs
  bool recordsInput_ = false;
};
