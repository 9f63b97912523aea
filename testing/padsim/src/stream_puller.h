// Pulls a network stream the way a pad would: connects, reads until the first video picture and hands
// it over as a thumbnail for the screen, then ends. Runs on its own thread; a deadline of seconds and
// the cancel flag end any wait.
#pragma once

#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <thread>

#include "camera_decoder.h"

namespace zu::padsim {

class StreamPuller {
 public:
  // Called once on the puller's thread: connected says whether the address was opened and read; picture
  // is null with error set when no picture came.
  using Done = std::function<void(bool connected, std::shared_ptr<const CameraThumb> picture, std::string error)>;
  StreamPuller(std::string address, int timeoutMs, Done done);
  ~StreamPuller();  // cancels and waits
  StreamPuller(const StreamPuller&) = delete;
  StreamPuller& operator=(const StreamPuller&) = delete;

  void Cancel() { cancelled_ = true; }

 private:
  void Run();
  const std::string address_;
  const int timeoutMs_;
  const Done done_;
  std::atomic<bool> cancelled_{false};
  std::thread thread_;
};

}  // namespace zu::padsim
