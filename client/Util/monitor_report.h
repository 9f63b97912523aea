// Play-network monitor (thread "monitor_net_playui") and the configuration
// thread (thread "config_request") that cleans old summaries of "report.ini".
#pragma once

#include <atomic>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include <json/json.h>

#include "base_thread.h"
#include "singleton.h"
#include "win/types.h"

namespace util {
// Synchronous service request of the given type; answers the reply text.
using MonitorRequestSender = std::function<std::string(int type, const std::map<std::string, std::string>& params)>;
// Open play windows: pad code -> window handle.
using PlayWindowSource = std::function<std::map<std::string, HWND>()>;

// "report.ini" of the data folder: section = user id, one summary per key,
// each value Base64 of a JSON object (plain JSON is read too).
std::string ReportIniPath();
std::vector<Json::Value> ReadSavedSummaries(std::int64_t userId);
// Machine network type: 0 none, 1 wireless, 2 wired.
int NetworkType();
const char* NetworkStatusText(int type);
}  // namespace util

class MonitorReport : public tovk::heap_singleton<MonitorReport>, public BaseThread {
 public:
  MonitorReport();
  ~MonitorReport() override;
  int StartReportMonitor(const std::string& padCodes, const std::string& batchNo);
  int ClientReportMonitor(const std::string& networkQualityStats, int networkType, const std::string& batchNo);
  void SetRequestSender(util::MonitorRequestSender sender);
  void SetPlayWindowSource(util::PlayWindowSource source);
  void SetNetworkTypeSource(std::function<int()> source);

 protected:
  void DoRun() override;

 private:
  int SendAndCheck(int type, const std::map<std::string, std::string>& params);
  void SendSummaries(const std::vector<Json::Value>& summaries, const std::string& batchNo);

  std::mutex lock_;
  util::MonitorRequestSender sender_;
  util::PlayWindowSource windows_;
  std::function<int()> networkType_;
};

class ConfigThread : public tovk::singleton<ConfigThread>, public BaseThread {
 public:
  ConfigThread();
  ~ConfigThread() override;
  void MarkPending() { pending_.store(true); }
  void RestartIfPending();
  // Removes summaries whose lastTime is more than 12 hours old.
  static void CleanReportIni(std::int64_t userId);
  void AddPad(std::int64_t padId);
  std::vector<std::int64_t> TakePads();
  std::uint64_t Ticks() const { return ticks_.load(); }

 protected:
  void DoRun() override;

 private:
  std::atomic<bool> pending_{false};
  std::atomic<std::uint64_t> ticks_{0};
  std::mutex padLock_;
  std::deque<std::int64_t> pads_;
};
