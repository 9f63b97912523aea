// The live-stream window's camera page: the PC's camera with its preview and the microphone with its
// level meter; pushing switches on the capture's H.264 for the pad (the microphone shows its level only).
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "Module/LiveStream/camera_capture.h"
#include "Module/LiveStream/microphone_manager.h"
#include "Module/LiveStream/ui/dev_combox_list_wnd.h"
#include "Module/LiveStream/window/live_obsrv.h"
#include "Module/WndBase/ContainerBase.h"

class VideoControlUI;

class LiveCameraUI : public ContainerBase, public live::AudioEvent {
 public:
  static constexpr int kLevelCells = 14;
  static constexpr DWORD kLitCell = 0xFF7A7A7F;
  static constexpr DWORD kDarkCell = 0xFFDFDFE4;

  // The window runs InitDevices once the page is in it: the capture thread reaches the preview's window.
  LiveCameraUI(DuiLib::CPaintManagerUI* pm, LiveObsrv* owner);
  ~LiveCameraUI() override;

  void Notify(DuiLib::TNotifyUI& msg) override;
  // The microphone's thread: the level goes to the UI thread.
  void OnAudioLevel(int level) override;
  void SetPadCameraInfo(const std::string& padCode, int inputType, int width, int height);
  // Lists and opens the first camera and microphone again (new capture objects).
  void InitDevices();
  void CloseDevices();
  void Stop();
  void BeginPush();
  bool IsPushing();
  bool IsStartPending() const { return startPending_; }
  // UI thread: lights the cells for a level.
  void ShowLevel(int level);

 private:
  DuiLib::CControlUI* Sub(const wchar_t* name);
  void ChooseCamera();
  void ChooseMicrophone();
  void RunClicked();
  void SetRun(bool pushing);
  void OpenCamera(const std::string& path);
  void CloseCamera();
  void CloseMicrophone();

  LiveObsrv* owner_;
  std::vector<live::CameraEntry> cameras_;
  std::vector<live::MicrophoneDevice> microphones_;
  std::vector<DuiLib::CControlUI*> cells_;
  bool cameraOpen_ = false;
  std::unique_ptr<live::MicrophoneManager> microphone_;
  std::unique_ptr<live::CameraCapture> capture_;
  VideoControlUI* preview_ = nullptr;  // owned by "vlay_camera"
  std::string padCode_;
  int inputType_ = 0, width_ = 0, height_ = 0;
  bool startPending_ = false;
  // Gone with the page: a level task still queued finds it expired.
  std::shared_ptr<LiveCameraUI*> alive_;
};
