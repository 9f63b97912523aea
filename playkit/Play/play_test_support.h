// What the play library's window tests share: skins from the source tree,
// the UI-thread dispatcher, a pad simulator, launch texts for its pads, a
// handler that records its callbacks and a loop that runs until a condition.
#pragma once

#include <algorithm>
#include <chrono>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "playkit/Play/play_launch_text.h"
#include "playkit/Play/play_ui_wnd.h"
#include "PlaySingleApi.h"
#include "PlaySyncApi.h"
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
  void OnShowSyncWindowSizeToast(int value) override { calls.push_back("sizeToast " + std::to_string(value)); }
  void OnSendDeepReboot(std::int64_t) override {}
  void OnSendDeepRebootResult(const std::string& text) override { calls.push_back("deepRebootResult " + text); }
  void OnSendReset() override {}
  void OnSendScreenshotRequest() override {}
  void OnSendReport(const std::string& keyword, const std::string& params) override {
    reports.push_back(keyword + " " + params);
  }
  void OnGatherPlayInfo(const std::string& status, const std::string&) override { calls.push_back("play" + status); }
  void OnSendGetIOSAD(int direction) override { calls.push_back("iosAd " + std::to_string(direction)); }
  void OnSwitchDevice(const std::string& padCode) override { calls.push_back("OnSwitchDevice " + padCode); }
  void OnRecvRightBarState(int) override {}
  void OnRecvScreenDirectState(int) override {}
  void OnSendBatchAddApp() override {}
  void OnSendLiveStream(int, int, int) override {}
  int GetIconId() override { return 134; }
  void OnSendSaveKeyMapping(const std::string& json) override { savedKeys.push_back(json); }
  std::vector<std::string> savedKeys;  // the editor's saves, in order
};

// Adds a pad to the simulator and returns its launch text.
std::string SimulatedPad(zu::padsim::Simulator& sim, const std::string& code);

// A multi-window handler that records the callbacks that tell what its windows did.
class RecordingSyncHandler : public PlayWndHandler {
 public:
  std::vector<std::string> calls;
  std::map<std::string, HWND> windows;
  std::vector<PlayTouchRecord> touches;
  std::vector<std::string> reportParams;  // "keyword params"
  int offline = 0;                        // what GetControlState answers
  int Count(const std::string& call) const { return static_cast<int>(std::count(calls.begin(), calls.end(), call)); }

  void SendTouchEvent(int, int, int*, int*, float*) override {}
  void SendMouseTouchEvent(const PlayTouchRecord& record) override { touches.push_back(record); }
  void SendMultiTouchEvent(const PlayTouchRecord&, const PlayTouchPoint*, int) override {}
  void SendInputAccelerometer(float, float, float) override {}
  void SendInputString(const char* text, int length) override {
    calls.push_back("text " + std::string(text, static_cast<size_t>(length)));
  }
  void SendClipperEvent(std::int64_t, const char*, int) override {}
  void OnSendScriptMode(int, const char*, const char*) override {}
  void OnSendSensorCameraInput(const char*, int, int, int, int) override {}
  void OnSendSensorAudioInput(const char*, int, int) override {}
  void SendKeyEvent(int action, int keyCode) override {
    calls.push_back("key " + std::to_string(action) + " " + std::to_string(keyCode));
  }
  void GetControlState(int* count) override { *count = offline; }
  void OnNotConnectDevChecked(bool checked) override { calls.push_back(checked ? "checked 1" : "checked 0"); }
  void OnMainPadChange(std::int64_t padId, const std::string& padCode, bool connected) override {
    calls.push_back("OnMainPadChange " + std::to_string(padId) + " " + padCode + (connected ? " 1" : " 0"));
  }
  void OnSendOnClipBoardClick(HWND, const char*, std::int64_t, int) override {}
  void OnSendPadIds(const char*, const char*, int) override {}
  void OnReqSSHInfo(const char* padCode) override { calls.push_back(std::string("OnReqSSHInfo ") + padCode); }
  void OnCopyToRemoteRes(std::int64_t, int) override {}
  void OnSendBatchAddApp() override {}
  void OnSendLiveStream(const char*, int, int, int) override {}
  void OnGetNextPad(const char* padCode) override { calls.push_back(std::string("OnGetNextPad ") + padCode); }
  void OnRestartSync(const char* padCode) override { calls.push_back(std::string("OnRestartSync ") + padCode); }
  void OnNotConnectDev(const char* padCode) override { calls.push_back(std::string("OnNotConnectDev ") + padCode); }
  void OnShowSyncWindowSizeToast(const char* padCode, bool show) override {
    calls.push_back(std::string("sizeToast ") + padCode + (show ? " 1" : " 0"));
  }
  void OnSendListKeyMapping(const char*, int) override {}
  void OnRefreshSession(const char*, int, const char*) override {}
  void OnSendReqGetPadInfo(const char*, bool) override {}
  void OnRecvRightBarState(const char*, bool) override {}
  void OnRecvScreenDirectState(const char*, int) override {}
  void OnRecvReboot(const char*, int) override {}
  void OnRecvReset(const char*, int) override {}
  void OnSendScreenshot(const char* padCode, int role, int rotation) override {
    calls.push_back(std::string("OnSendScreenshot ") + padCode + " " + std::to_string(role) + " " +
                    std::to_string(rotation));
  }
  void OnSendReport(const char* keyword, const char* params) override {
    calls.push_back(std::string("report ") + keyword);
    reportParams.push_back(std::string(keyword) + " " + params);
  }
  void OnGatherPlayInfo(const char*, const char*, const char*) override {}
  int GetIconId() override { return 102; }
  void OnWndCreate(const char* padCode, HWND hwnd) override {
    windows[padCode] = hwnd;
    calls.push_back(std::string("OnWndCreate ") + padCode);
  }
  void RemoveWnd(const char* padCode) override { calls.push_back(std::string("RemoveWnd ") + padCode); }
  void ReplacePad(const char* oldPadCode, const char* newPadCode) override {
    windows[newPadCode] = windows[oldPadCode];
    calls.push_back(std::string("ReplacePad ") + oldPadCode + " " + newPadCode);
  }
  void OnSecondPadClosed(std::int64_t padId, const char* padCode) override {
    calls.push_back("OnSecondPadClosed " + std::to_string(padId) + " " + padCode);
  }
  void OnMainWndClosed() override { calls.push_back("OnMainWndClosed"); }
  void OnSendSaveKeyMapping(const char* padCode, const std::string& json) override {
    savedKeys.push_back(std::string(padCode) + " " + json);
  }
  std::vector<std::string> savedKeys;  // "<pad code> <json>" of the editors' saves
};

// Opens a play window for a launch text and closes it at the end of the test.
class OpenWindow {
 public:
  OpenWindow(RecordingHandler& handler, const std::string& launchText);
  ~OpenWindow();
  OpenWindow(const OpenWindow&) = delete;
  OpenWindow& operator=(const OpenWindow&) = delete;
  PlayUIWnd* operator->() const { return wnd_; }
  HWND Hwnd() const { return hwnd_; }
  bool Alive() const;

 private:
  PlayUIWnd* wnd_ = nullptr;
  HWND hwnd_ = nullptr;
};

// Waits until the window has painted a frame of the pad's current shape.
bool WaitForVideo(zu::padsim::Simulator& sim, const std::string& padCode, OpenWindow& w, bool landscape);

}  // namespace playtest
