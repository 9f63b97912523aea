// Metrics push: one metric per failed step of a main flow, sent by the
// thread "main_report" to the metrics gateway; best effort, 5 tries.
#pragma once

#include <atomic>
#include <cstdint>
#include <deque>
#include <mutex>
#include <string>

#include "base_thread.h"
#include "singleton.h"

struct MetricRecord {
  std::string category;
  std::string step;
  std::string padcode;
  std::string errorMsg;
  std::int32_t errorCode = -1;
  std::int32_t triesLeft = 5;
};

class MainReport : public tovk::heap_singleton<MainReport>, public BaseThread {
 public:
  MainReport();
  ~MainReport() override;
  int Enqueue(MetricRecord* record);
  // The JSON document of one record (exposed for tests).
  std::string BuildDocument(const MetricRecord& record);
  std::string InstanceText();
  // A caller that knows who is reporting names the instance (the play window: its user id).
  void SetInstanceText(const std::string& instance);
  size_t QueuedRecords();

  static constexpr int kIdleBudget = 60;

 protected:
  void DoRun() override;

 private:
  int Send(const MetricRecord& record);

  std::mutex lock_;
  std::deque<MetricRecord*> queue_;
  std::string instance_;
  std::atomic<bool> ending_{false};  // set only while the object is destroyed
};

void ReportMetricEvent(const char* category, const char* step, int errorCode, const char* errorMsg,
                       const char* padcode);
