// What the device list tells group control and hears from it.
#pragma once

#include <string>
#include <vector>

class PlayConnectListener {
 public:
  virtual ~PlayConnectListener() = default;
  virtual bool QualityFlag() = 0;  // true: the list shows pads large
  virtual std::vector<std::string> VisiblePads() = 0;
  virtual void OnConnectState(const std::string& padCode, int state, int code) = 0;
  virtual void OnSyncStopped() = 0;
  virtual std::string MainPadCode() = 0;
};
