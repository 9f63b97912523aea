// The buttons of the play window's skin outside its tool bar: what each click does and the report
// each sends (close, full screen, minimise, the pad's home, task and back keys, reconnect, the pad's
// code copied, the quality pop-up, pinning on top, the record bar's buttons and the right bar's fold).
#pragma once

#include <functional>
#include <string>
#include <utility>

#include "duilib/UIlib.h"

class BarLayout;
class FullScreen;
class KeyMappingController;
class PictureQuality;
struct PlayParams;

class WindowButtons {
 public:
  struct Parts {
    const PlayParams& params;
    BarLayout& layout;
    FullScreen& fullScreen;
    PictureQuality& quality;
    KeyMappingController& keys;
  };
  struct Sink {
    std::function<HWND()> hwnd;
    std::function<void(const std::string& keyword, const std::string& params)> report;
    std::function<std::string()> padType;
    std::function<bool()> padConnected;
    std::function<void(int action, int code)> sendKey;
    std::function<bool()> recording;
    // "close_btn" once the key editor let the window go; the window may be gone after it.
    std::function<void()> closeByUser;
    std::function<void()> reconnect;
    std::function<void()> startRecording;
    std::function<void()> togglePauseRecording;
    std::function<void()> stopRecording;
  };

  WindowButtons(DuiLib::CPaintManagerUI& pm, Parts parts, Sink sink) : pm_(pm), parts_(parts), sink_(std::move(sink)) {}

  // True when the click was one of these buttons'.
  bool OnClick(const DuiLib::CDuiString& name);
  bool Pinned() const { return pinned_; }
  // The window on top of others, or not (pinning and the main client's z-order).
  void SetZOrder(HWND insertAfter);

 private:
  // The pad, its system and full screen, for the reports of the pad's keys.
  std::string StateParams() const;
  void CopyPadCode();
  void TogglePinned();
  void ToggleFullScreen();
  void PressPadKey(const char* report, std::initializer_list<int> keys);

  DuiLib::CPaintManagerUI& pm_;
  Parts parts_;
  Sink sink_;
  bool pinned_ = false;
};
