// The PC's camera for the pad whose app opened its camera: one process-wide capture that
// serves one pad at a time. Each picture is fitted and turned as the pad asked, H.264-encoded
// and sent to that pad; a later start for another pad takes the camera over.
#pragma once

#include <atomic>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "capture/frames.h"
#include "win/types.h"

struct CameraDevice {
  std::string id;    // the "usb...}" part of the device's display name; empty when it has none
  std::string name;  // UTF-8
  int index = 0;     // position in the device list
};

class CCamera {
 public:
  using Sender = std::function<void(const std::string& padCode, int kind, const char* data, int length)>;
  // A picture failed (no encoder, no output, the camera went): called on the capture thread.
  using FailureHook = std::function<void(HWND playWnd)>;

  static constexpr int kDefaultWidth = 640;
  static constexpr int kDefaultHeight = 480;

  static CCamera* Instance();
  void SetSender(Sender sender);
  void SetFailureHook(FailureHook hook);

  // Stops any capture, resets the target size, lists the cameras. False when there is none.
  bool EnumCapDrv(std::vector<CameraDevice>& list);
  // Serves the pad with the camera of that index; while capturing only the request values change.
  bool Start(const std::string& padCode, int index, HWND playWnd, int inputType, int width, int height);
  // Ends the capture and waits for its thread; on the capture thread it only marks it to end.
  void Stop();
  std::string PadCode() const;
  bool Capturing() const { return !stop_.load(); }

  // The id the saved default camera is matched by.
  static std::string IdOf(const std::string& displayName);
  // The camera size for a target: the smallest (by width) that covers the turned target, else the widest.
  static zu::capture::FrameSize ChooseSize(const std::vector<zu::capture::FrameSize>& offered, int targetWidth,
                                           int targetHeight);

  ~CCamera();

 private:
  CCamera() = default;
  struct Request {
    std::string padCode;
    HWND playWnd = nullptr;
    int inputType = 0;
    int width = kDefaultWidth;
    int height = kDefaultHeight;
  };
  Request CurrentRequest() const;
  void Failed(HWND playWnd);

  mutable std::mutex lock_;  // the request, the hooks
  Request request_;
  Sender sender_;
  FailureHook failed_;
  std::mutex runLock_;  // start and stop from the UI thread, one at a time
  std::thread thread_;
  std::atomic<std::thread::id> runner_{};  // the capture thread, set by itself
  std::atomic<bool> stop_{true};
  std::mutex wakeLock_;
  std::condition_variable wake_;
};
