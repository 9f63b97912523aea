// Group control for the whole process: the group session (one main pad's
// input copied to many pads), the preview streams, and the flags the device
// list, the main window and play management read.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <shared_mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "PlayerManager/play_wnd_hooks.h"
#include "SyncPlay/capture_manager.h"
#include "SyncPlay/play_connect_listener.h"
#include "SyncPlay/sync_manager.h"
#include "SyncPlay/sync_play_wnd_mgr.h"

class YunPlayManager : public play::GroupPlayControl {
 public:
  static YunPlayManager* Instance();

  // Registers with play management and the play requests.
  void Attach();
  void SetListener(PlayConnectListener* listener);
  // The in-process play windows of group control: the handler, the skin
  // folder and module instance they are built with. Null: none.
  void SetInProcessHandler(SyncPlayWndMgr* handler, std::string skinPath, HINSTANCE instance);

  bool IsSyncMode() override { return syncMode_.load(); }
  void SetSyncMode(bool on) { syncMode_.store(on); }
  bool IsStopping() const { return stopping_.load(); }
  // True while a group session plays.
  bool IsSyncPlaying() const { return syncMode_.load() && running_.load(); }

  void StartGroup(const std::string& mainPadCode, const std::vector<std::string>& groupPadCodes);
  void AddToGroup(const std::string& padCode);
  void RestartOfflinePads();
  void RemoveFromGroup(const std::string& padCode);
  void UpdateVisible(const std::vector<std::string>& visible);
  int CountOfflinePads();
  int GroupCount();
  std::vector<std::string> GroupPads();

  void OnPadConnectState(const std::string& padCode, int state, int code);
  void OnRecvCopyToRemoteRes(const std::string& padCode, int result);

  // The stop runs on a thread of its own; WaitStopped waits for it.
  void StopAsync();
  void StopAll();
  void WaitStopped();
  // Closes the in-process play windows and stops the group and the previews (UI thread).
  void CloseWindows();

  void UpdatePreview(const std::vector<std::string>& visible, bool quality);
  void StopPreview();
  bool IsPreviewed(const std::string& padCode);

  // Group input, each nothing without a session.
  int SendTouchEvent(int action, int count, const int* x, const int* y, const float* pressure);
  int SendPadTouchEvent(int width, int height, int code, int x, int y, int extra);
  int SendKeyEvent(int action, int keyCode);
  int SendInputString(const char* text, int length);
  int SendClipperEvent(const char* text, int length);
  int SendAccelerometer(float x, float y, float z);
  int SendGroupAudio(const char* data, int length);
  int SendGroupVideo(int type, const char* data, int length);
  // Each pad's text to its own session; the pads it could not reach.
  std::vector<std::string> SendClipboardEventByOrder(const std::vector<std::pair<std::string, std::string>>& texts);

  // Play management's view.
  bool IsBusy() override { return IsStopping(); }
  void PlayInGroup(const PadInfo& pad) override;
  void OnPlaySessionStarted() override {}
  std::string MainPadCode() override;
  void SendClipboardText(const std::string& padCode, const std::string& text) override;
  void SendVideo(const std::string& padCode, int kind, const char* data, int length) override;
  void SendAudio(const std::string& padCode, int kind, const char* data, int length) override;
  void ShowShutcutWaiting() override;
  std::int64_t SecondPlayPadId() override;
  // The in-process windows (UI thread).
  bool HoldsWindow(const std::string& padCode) override;
  void ScreenshotClick(const std::string& padCode) override;
  void SwitchDevHotKeys(const std::string& previous, const std::string& next) override;

 private:
  YunPlayManager() = default;
  template <typename F>
  int WithSession(F f);
  SyncPlayWndMgr* Handler();
  std::int64_t UserId();

  std::atomic<bool> syncMode_{false};
  std::atomic<bool> running_{false};
  std::atomic<bool> stopping_{false};
  // Forwarders hold it shared; the stop takes the session out under it exclusively.
  std::shared_mutex sessionLock_;
  std::unique_ptr<SyncManager> sync_;
  // Preview operations one at a time; captureLock_ only guards the pointer,
  // so the SDK's threads never wait for a preview operation.
  std::mutex previewOpLock_;
  std::mutex captureLock_;
  std::unique_ptr<CaptureManager> capture_;
  std::mutex stateLock_;
  PlayConnectListener* listener_ = nullptr;
  SyncPlayWndMgr* handler_ = nullptr;
  std::string skinPath_;
  HINSTANCE instance_ = nullptr;
  std::thread stopper_;
};
