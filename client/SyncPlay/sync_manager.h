// One group session: the group pads' sessions in a group manager of the
// streaming SDK, input of the main pad's window copied to all of them.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "SyncPlay/play_listener.h"
#include "qvplay/manage.h"

class SyncManager {
 public:
  SyncManager() = default;
  ~SyncManager();

  // Starts the group once; the main pad is left out of it.
  void Start(std::int64_t userId, const std::string& mainPadCode, const std::vector<std::string>& groupPads,
             const std::vector<std::string>& visible, bool large);
  void Play(std::int64_t userId, const std::string& padCode, const std::vector<std::string>& visible, bool large);
  void Remove(const std::string& padCode);
  void UpdateVisible(const std::vector<std::string>& visible, bool large);
  int CountOffline();
  void RestartOffline(std::int64_t userId, const std::string& mainPadCode, const std::vector<std::string>& visible,
                      bool large);
  int GroupCount() const { return groupCount_; }
  std::vector<std::string> PadList();
  // Stops every session; nothing is sent afterwards.
  int StopAll();

  int SendTouchEvent(int action, int count, const int* x, const int* y, const float* pressure);
  int SendPadTouchEvent(int width, int height, int code, int x, int y, int extra);
  int SendKeyEvent(int action, int keyCode);
  int SendInputString(const char* text, int length);
  int SendClipperEvent(const char* text, int length);
  int SendAccelerometer(float x, float y, float z);
  int SendAudio(const char* data, int length);
  int SendVideo(int type, const char* data, int length);
  // Each text to its own pad; the pads whose copy failed.
  std::vector<std::string> SendClipboardEventByOrder(const std::vector<std::pair<std::string, std::string>>& texts);

 private:
  bool Params(std::int64_t userId, const std::string& padCode, const std::vector<std::string>& visible, bool large,
              QvManageParams& out);

  std::string mainPad_;
  std::unique_ptr<QvCoreSDKManage> manage_;
  std::vector<std::unique_ptr<PlayListener>> listeners_;  // outlive the manager's sessions
  std::mutex lock_;
  std::vector<std::string> padList_;
  std::vector<std::string> visibleList_;
  std::vector<std::string> offlineList_;
  int groupCount_ = 0;
};
