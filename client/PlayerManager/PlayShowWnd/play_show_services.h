// What the play show windows use of live streaming (camera capture, the
// camera and live-stream windows, microphone capture) and of device
// operations (the change-location window). Those subsystems register their
// entries; until one is registered its request is logged and dropped.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "win/types.h"

// The live-stream window of one pad's play window.
class LiveStreamWindow {
 public:
  virtual ~LiveStreamWindow() = default;
  virtual void SetPadCameraInfo(int inputType, int width, int height) = 0;
  virtual void Show() = 0;
  // Ends the stream and closes the window.
  virtual void CloseLive() = 0;
};

struct PlayShowServices {
  // The pad the camera capture serves (empty when it is idle), and its stop.
  std::function<std::string()> cameraPadCode;
  std::function<void()> stopCamera;
  // The camera window, modal over its owner (null: no owner).
  std::function<void(HWND owner, const std::string& padCode, int inputType, int width, int height)> showCamera;
  // Microphone capture of a pad.
  std::function<void(const std::string& padCode)> startRecord;
  std::function<void(const std::string& padCode)> stopRecord;
  std::function<std::unique_ptr<LiveStreamWindow>(HWND owner, const std::string& padCode)> createLiveStream;
  // The change-location window for these pad ids (joined by ","), modal over its owner.
  std::function<void(HWND owner, const std::string& padIds)> changeLocation;
};
