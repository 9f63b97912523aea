// Event reports: the session id, common fields, the crash upload and the
// cache of unsent reports. Statistics, parse and request events are accepted
// and dropped here; of the event reports only the crash upload leaves.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <list>
#include <map>
#include <mutex>
#include <string>

#include <json/json.h>

#include "base_thread.h"
#include "singleton.h"

namespace util {

// Process-wide flag that makes running transfers abort (set at exit).
std::atomic<bool>& TransferAbortFlag();

// Multipart POST of a crash report: parts "fact", "body" and "file" (the dump
// under the name "qtx_pc.dmp"). Returns the HTTP status, or -1.
using CrashUploader = std::function<int(const std::string& url, const std::string& fact, const std::string& body,
                                        const std::string& dumpPath)>;
int PostCrashMultipart(const std::string& url, const std::string& fact, const std::string& body,
                       const std::string& dumpPath);

class Report : public tovk::singleton<Report>, public BaseThread {
 public:
  Report();
  ~Report() override;

  void ReportCrashInfo(const std::string& crashText, const std::string& dumpPath, const std::string& code);
  void ReportStatInfo(const std::string& keyword, const std::string& params);
  void ReportDataParse(const std::string& a, const std::string& b, const std::string& c);
  void ReportNetReq(const std::string& a, const std::string& b, const std::string& c);
  // A JSON report text (the select-all report); accepted and dropped like the statistics.
  void ReportJson(const std::string& json);
  static std::string MakeJsonString(const std::string& key, const std::string& value);
  static std::string MakeJsonInt(const std::string& key, int value);
  void SaveInfoToFile(const std::string& text);
  void ReadInfoFromFile();
  void Stop();

  std::string SessionId() const { return sessionId_; }
  Json::Value BuildCommonFields();
  Json::Value BuildFact(const Json::Value& event);
  // Builds the crash event (exposed for tests).
  Json::Value BuildCrashEvent(const std::string& crashText, const std::string& code);
  void SetUploader(CrashUploader uploader);

 protected:
  void DoRun() override {}

 private:
  void Queue(const Json::Value&) {}

  std::list<std::string> pendingFiles_;
  std::mutex lock_;
  std::atomic<bool> stopped_{false};
  std::string sessionId_;
  CrashUploader uploader_;
};

// Start-up and page timing reports, and the batch of pads whose streams were
// asked for (thread "pad_stream_report"); every one goes to the statistics report.
class ReportHelper : public tovk::heap_singleton<ReportHelper>, public BaseThread {
 public:
  ReportHelper();
  ~ReportHelper() override;
  void MarkStartTime();
  void MarkPageStartTime();
  void SetWaitTime(std::int64_t ms);
  void ReportColdLaunch(const std::string& step);
  void ReportPadShow(int count);
  void ReportPadListView(int count);
  void ReportGroupShow(int code, const std::string& raw);
  void ReportGroupShowEx(int groupCount);
  std::int64_t StartTime() const { return startMs_.load(); }
  std::int64_t WaitTime() const { return waitMs_.load(); }

  // A pad's stream was asked for (starts the batch thread), and its first picture arrived.
  void MarkPadStreamStart(const std::string& padCode);
  void MarkPadStreamShown(const std::string& padCode);
  void SetStreamReportEnabled(bool enabled) { streamEnabled_.store(enabled); }
  size_t StreamPads();
  // The last "app_pad_stream" event handed on.
  std::string LastStreamBatch();

  static constexpr int kStreamWaitRounds = 600;  // of 100 ms

 protected:
  void DoRun() override;

 private:
  std::atomic<std::int64_t> startMs_{0};
  std::atomic<std::int64_t> pageStartMs_{0};
  std::atomic<std::int64_t> waitMs_{0};
  std::atomic<bool> streamEnabled_{true};
  std::mutex streamLock_;
  std::map<std::string, std::int64_t> waitingPads_;  // pad code -> ms its stream was asked for
  std::map<std::string, std::int64_t> shownPads_;    // pad code -> ms until its first picture
  std::string lastBatch_;
};

}  // namespace util
