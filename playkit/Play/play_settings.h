// The play library's settings record of the process: flags of the launch
// text and counters the host's commands set.
#pragma once

#include <atomic>
#include <cstdint>

struct DataManager {
  static DataManager* Instance();
  std::atomic<bool> syncMode{false};
  std::atomic<bool> scriptMode{false};
  std::atomic<std::intptr_t> mainWnd{0};
  std::atomic<int> wndCount{0};
  std::atomic<int> recordCount{0};
};
