// Deletes the streaming SDK's daily logs ("qv_YYYY-MM-DD.log") older than 7 days.
#pragma once

#include <atomic>
#include <string>
#include <thread>

class LogCleaner {
 public:
  explicit LogCleaner(const std::string& folder);
  ~LogCleaner();
  void Start();
  void Stop();
  void deleteOldLogs();

 private:
  std::string folder_;
  std::atomic<bool> stopRequested_{false};
  std::thread worker_;
};
