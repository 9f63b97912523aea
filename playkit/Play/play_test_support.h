// What the play library's window tests share: skins from the source tree,
// the UI-thread dispatcher, a pad simulator, launch texts for its pads, a
// handler that records its callbacks and a loop that runs until a condition.
#pragma once

#include <chrono>
#include <functional>
#include <string>
#include <vector>

#include "Play/play_launch_text.h"
#include "Play/play_ui_wnd.h"
#include "PlaySingleApi.h"
#include "padsim/simulator.h"

namespace playtest {

using namespace std::chrono_literals;

class RecordingHandler : public PlaySingleHandler {
 public:
  std::vector<std::string> calls;  // "OnWndCreate", "OnGetNextPad", ...
  std::vector<std::string> reports;
  bool Saw(const std::string& call) const;

  void OnWndCreate(HWND, const std::string&) override { calls.push_back("OnWndCreate"); }
  void OnWndDestory() override { calls.push_back("OnWndDestory"); }
  void OnGetNextPad() override { calls.push_back("OnGetNextPad"); }
  void OnSendScreenshot(int) override {}
  void OnSendOnClipBoardClick(std::int64_t, int) override {}
  void OnSendPadIds(std::int64_t) override {}
  void OnReqSSHInfo() override {}
  void OnSendListKeyMapping(int) override {}
  void OnSendText(const std::string&) override {}
  void OnReserved() override {}
  void OnSendReqGetPadInfo(bool) override {}
  void OnSendConnectState(bool connected) override { calls.push_back(connected ? "connected" : "disconnected"); }
  void OnSendSensorAudioInput(int, int) override {}
  void OnSendSensorCameraInput(int, int, int, int) override {}
  void OnRecvNextPadCodeOK() override {}
  void OnSendGetNextPadInfo(bool) override {}
  void OnShowSyncWindowSizeToast(int) override {}
  void OnSendDeepReboot(std::int64_t) override {}
  void OnSendDeepRebootResult(const std::string&) override {}
  void OnSendReset() override {}
  void OnSendScreenshotRequest() override {}
  void OnSendReport(const std::string& keyword, const std::string& params) override {
    reports.push_back(keyword + " " + params);
  }
  void OnGatherPlayInfo(const std::string& status, const std::string&) override { calls.push_back("play" + status); }
  void OnSendGetIOSAD(int) override {}
  void OnSwitchDevice(const std::string&) override {}
  void OnRecvRightBarState(int) override {}
  void OnRecvScreenDirectState(int) override {}
  void OnSendBatchAddApp() override {}
  void OnSendLiveStream(int, int, int) override {}
  int GetIconId() override { return 134; }
};

// Adds a pad to the simulator and returns its launch text.
std::string SimulatedPad(zu::padsim::Simulator& sim, const std::string& code);

// Opens a play window for a launch text and closes it at the end of the test.
class OpenWindow {
 public:
  OpenWindow(RecordingHandler& handler, const std::string& launchText);
  ~OpenWindow();
  PlayUIWnd* operator->() const { return wnd_; }
  HWND Hwnd() const { return hwnd_; }
  bool Alive() const;

 private:
  PlayUIWnd* wnd_ = nullptr;
  HWND hwnd_ = nullptr;
};

}  // namespace playtest
