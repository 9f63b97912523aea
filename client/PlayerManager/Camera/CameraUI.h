// The camera picker over a play window: one tile per camera, "save as default", OK and cancel.
// Opening it lists the cameras, which stops any capture first.
#pragma once

#include <string>
#include <vector>

#include "Module/WndBase/WndBaseUI.h"
#include "PlayerManager/Camera/camera.h"

class CameraUI : public WndBaseUI {
 public:
  CameraUI(HWND playWnd, const std::string& padCode, int inputType, int width, int height);
  // False when the request was answered without showing the picker (no camera, not allowed, the saved one).
  bool NeedsShowing() const { return needsShowing_; }
  int SelectedIndex() const { return selected_; }
  void Notify(DuiLib::TNotifyUI& msg) override;
  void OnFinalMessage(HWND hwnd) override;

  // The whole answer to a camera request: decides, and shows the picker modally when it must.
  static void Run(HWND playWnd, const std::string& padCode, int inputType, int width, int height);

 private:
  void Fill();
  void Confirm();
  void Tell(const char* text);

  HWND playWnd_;
  std::string padCode_;
  int inputType_, width_, height_;
  std::vector<CameraDevice> cameras_;
  int selected_ = -1;
  bool needsShowing_ = false;
};
