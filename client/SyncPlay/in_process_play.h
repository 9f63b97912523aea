// The multi-window play handler inside the main client, as group control
// uses it: it shows the main pad's window (and at most one second pad's)
// from a launch text. The play library's handler stands behind it.
#pragma once

#include <cstdint>
#include <string>

#include "PlayerManager/play_request_adapter.h"
#include "win/types.h"

class InProcessPlayHandler : public SyncPlayAnswers {
 public:
  virtual bool Play(const std::string& skinPath, HINSTANCE instance, const std::string& launchText) = 0;
  virtual int WindowCount() = 0;
  virtual std::string MainPadCode() = 0;
  virtual std::int64_t MainPadId() = 0;
  virtual void MainSendShowShutcutWaiting() = 0;
  virtual void MainSendVideo(const std::string& padCode, int type, const char* data, int length) = 0;
  virtual void MainSendAudio(const std::string& padCode, int type, const char* data, int length) = 0;
  virtual void MainOnRecvClipBoardText(const std::string& padCode, const std::string& text) = 0;
};

// What the device list tells group control and hears from it.
class PlayConnectListener {
 public:
  virtual ~PlayConnectListener() = default;
  virtual bool QualityFlag() = 0;  // true: the list shows pads large
  virtual std::vector<std::string> VisiblePads() = 0;
  virtual void OnConnectState(const std::string& padCode, int state, int code) = 0;
  virtual void OnSyncStopped() = 0;
  virtual std::string MainPadCode() = 0;
};
