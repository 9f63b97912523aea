// The popup in which the user feeds a live source into a pad: the PC's camera (camera page), a video file
// the pad plays (video page) or a stream address the pad pulls (stream page). One per pad code, made by
// play management; at most one page pushes at a time, and the window sends the service's start (268)
// and stop (269) of the two server-side sources.
#pragma once

#include <string>
#include <vector>

#include "Module/LiveStream/window/live_obsrv.h"
#include "Module/WndBase/WndBaseUI.h"

class LiveCameraUI;
class LiveVideoUI;
class LiveNetStreamUI;

class LiveStreamWnd : public WndBaseUI, public LiveObsrv {
 public:
  LiveStreamWnd(HWND parent, const std::string& padCode);
  ~LiveStreamWnd() override;

  // The play window's camera request, once after creation.
  void SetPadCameraInfo(int inputType, int width, int height);
  // Ends the window, through its modal child windows when some are open. A video or stream source that
  // runs is stopped: nothing else could stop it once the window is gone.
  void CloseLive();
  // After CloseLive the window deletes itself when it goes (a child's modal loop may still run above it).
  void DeleteWhenGone() { deleteWhenGone_ = true; }

  void StartPush(int source, const std::string& path, bool loop) override;
  void StopPush() override;
  int GetPushingPage() override;
  bool ConfirmReplace(int pushingPage) override;
  bool IsClosing() override { return closing_; }
  void AddChildWnd(HWND hwnd) override;
  void RemoveChildWnd(HWND hwnd) override;

  void Notify(DuiLib::TNotifyUI& msg) override;
  void OperateServiceEvent(OPERATION_DATA* record, bool& handled) override;
  void OnFinalMessage(HWND hwnd) override;

  LiveCameraUI* CameraPage() const { return camera_; }
  LiveVideoUI* VideoPage() const { return video_; }
  LiveNetStreamUI* StreamPage() const { return stream_; }
  const std::vector<HWND>& ChildWindows() const { return children_; }

 private:
  void Tip(const char* textId);

  std::string padCode_;
  LiveCameraUI* camera_ = nullptr;  // the tab layout owns the pages
  LiveVideoUI* video_ = nullptr;
  LiveNetStreamUI* stream_ = nullptr;
  bool closing_ = false;
  bool deleteWhenGone_ = false;
  std::vector<HWND> children_;
};

// Makes play management's live-stream requests open this window.
void InstallLiveStreamWindow();
