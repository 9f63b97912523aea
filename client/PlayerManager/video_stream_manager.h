// The newest preview frame of each pad until the device list takes it.
// Frames arrive on the streaming SDK's threads, the device list takes them
// on its preview thread.
#pragma once

#include <atomic>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

// One frame as the streaming SDK gives it: 32-bit pixels (B, G, R, A), width x height.
struct PreviewFrame {
  std::vector<std::uint8_t> buffer;
  int width = 0;
  int height = 0;
};

class VideoStreamManager {
 public:
  static VideoStreamManager* Instance();
  ~VideoStreamManager();

  void StoreFrame(const std::string& padCode, const std::uint8_t* data, int length, int width, int height);
  // False when the pad has no frame newer than the last one taken.
  bool TakeFrame(const std::string& padCode, PreviewFrame& out);
  void Clear();

 private:
  VideoStreamManager() = default;
  struct Slot {
    std::mutex lock;
    PreviewFrame frame;
    bool fresh = false;
  };
  std::shared_ptr<Slot> Find(const std::string& padCode, bool create);

  std::mutex lock_;
  std::map<std::string, std::shared_ptr<Slot>> slots_;
  std::atomic<bool> destroying_{false};
};
