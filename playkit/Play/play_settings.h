// The play library's settings record of the process: flags of the launch
// text and counters the host's commands set.
#pragma once

#include <atomic>
#include <cstdint>
#include <string>
#include <vector>

struct DataManager {
  static DataManager* Instance();
  std::atomic<bool> syncMode{false};
  std::atomic<bool> scriptMode{false};
  std::atomic<std::intptr_t> mainWnd{0};
  std::atomic<int> wndCount{0};
  std::atomic<int> recordCount{0};

  // Read from the launch text on the UI thread, by every window of the process.
  int playerWindowVersion = 0;
  std::string clientVersion;
  std::vector<int> h265Levels;  // bit rates, kbit/s
  std::vector<int> h264Levels;
  bool enableH265 = false;
  int controlMaxFpsMaxSpeed = 5;
  int controlMaxFps = 20;
  std::string userAccount;
  int userId = 0;
};
