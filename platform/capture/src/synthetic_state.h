// The synthetic devices' shared switches, read by their open devices.
#pragma once

#include <condition_variable>
#include <mutex>

namespace zu::capture::synthetic {

struct State {
  std::mutex lock;
  std::condition_variable changed;  // a device was detached
  bool cameraAttached = true;
  bool microphoneAttached = true;
  double toneHz = 440.0;
  int cameraRate = 25;
};
State& SharedState();

}  // namespace zu::capture::synthetic
