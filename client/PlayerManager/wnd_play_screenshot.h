// Screenshots of many pads at once: the service hands out an image URL and
// token per pad (at most 200 pads a request), each image is downloaded and
// kept as a PNG in the "batchscreen" folder. One worker thread,
// "thread_play_screenshot", runs the batches.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <json/json.h>

#include "RequestRecord/operation_data.h"

class WndPlaySCreenShot {
 public:
  static constexpr size_t kIdsPerRequest = 200;
  static constexpr int kRequestType = 236;

  // errorCode: the service's code when a request failed and ended the batch, else 0.
  using Done = std::function<void(int saved, int failed, int errorCode)>;

  static WndPlaySCreenShot* Instance();
  ~WndPlaySCreenShot();

  // False when the batch is empty or one is running.
  bool Start(const std::vector<std::int64_t>& padIds, int rotation, Done owner);
  bool Running() const { return running_.load(); }
  int Saved() const { return saved_.load(); }
  int Failed() const { return failed_.load(); }
  // Waits until no batch runs (tests, shut-down).
  void Wait();
  void Stop();

  // The answer of one screenshot request: downloads its images.
  int OperateServiceEvent(OPERATION_DATA* event);
  // Downloads one item's image and writes its file; false on failure.
  bool GetShutcutImage(const Json::Value& item);

  // The folder the images go to, and the file of one pad at the current time.
  static std::string BatchFolder();
  static std::string ImageFileName(const std::string& padName);

 private:
  WndPlaySCreenShot() = default;
  void Run();
  void RunBatch(const std::vector<std::int64_t>& padIds, int rotation);
  void Finish();

  std::mutex lock_;
  std::condition_variable wake_;
  std::condition_variable idle_;
  std::vector<std::int64_t> batch_;
  bool queued_ = false;
  bool stopping_ = false;
  int rotation_ = 0;
  Done owner_;
  std::atomic<bool> running_{false};
  std::atomic<int> saved_{0};
  std::atomic<int> failed_{0};
  std::atomic<int> error_{0};
  std::thread worker_;
};
