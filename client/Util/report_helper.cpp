#include <cstdio>

#include "report.h"
#include "json_text.h"
#include "time_util.h"
#include "win/clock.h"

namespace util {

ReportHelper::ReportHelper() : BaseThread("pad_stream_report") {}

ReportHelper::~ReportHelper() { BaseThread::Stop(); }

void ReportHelper::MarkStartTime() { startMs_.store(GetCurrentTimeMs()); }
void ReportHelper::MarkPageStartTime() { pageStartMs_.store(GetCurrentTimeMs()); }
void ReportHelper::SetWaitTime(std::int64_t ms) {
  std::int64_t expected = 0;
  if (ms > 0) waitMs_.compare_exchange_strong(expected, ms);
}
void ReportHelper::ReportColdLaunch(const std::string& step) {
  Report::Instance()->ReportStatInfo(step.empty() ? "app_cold_launch" : step, "");
}
void ReportHelper::ReportPadShow(int count) {
  Report::Instance()->ReportStatInfo("app_pad_show", Report::MakeJsonInt("count", count));
}
void ReportHelper::ReportPadListView(int count) { ReportPadShow(count); }
void ReportHelper::ReportGroupShow(int code, const std::string&) {
  Report::Instance()->ReportStatInfo("app_group_show", Report::MakeJsonInt("code", code));
}
void ReportHelper::ReportGroupShowEx(int groupCount) {
  Report::Instance()->ReportStatInfo("app_group_show", Report::MakeJsonInt("count", groupCount));
}

void ReportHelper::MarkPadStreamStart(const std::string& padCode) {
  if (padCode.empty() || !streamEnabled_.load()) return;
  {
    std::lock_guard<std::mutex> lock(streamLock_);
    waitingPads_[padCode] = GetCurrentTimeMs();
  }
  Start();
}

void ReportHelper::MarkPadStreamShown(const std::string& padCode) {
  std::lock_guard<std::mutex> lock(streamLock_);
  auto it = waitingPads_.find(padCode);
  if (it == waitingPads_.end()) return;
  shownPads_[padCode] = GetCurrentTimeMs() - it->second;
  waitingPads_.erase(it);
}

size_t ReportHelper::StreamPads() {
  std::lock_guard<std::mutex> lock(streamLock_);
  return waitingPads_.size() + shownPads_.size();
}

std::string ReportHelper::LastStreamBatch() {
  std::lock_guard<std::mutex> lock(streamLock_);
  return lastBatch_;
}

void ReportHelper::DoRun() {
  // Waits for the batch's pads to show their first picture, at most 60 s, then hands the batch on.
  for (int round = 0; round < kStreamWaitRounds && IsRunning() && streamEnabled_.load(); ++round) {
    {
      std::lock_guard<std::mutex> lock(streamLock_);
      if (waitingPads_.empty()) break;
    }
    ::Sleep(100);
  }
  Json::Value batch(Json::objectValue);
  Json::Value& pads = batch["pads"] = Json::Value(Json::arrayValue);
  {
    std::lock_guard<std::mutex> lock(streamLock_);
    for (const auto& [code, ms] : shownPads_) {
      Json::Value pad(Json::objectValue);
      pad["padCode"] = code;
      pad["costTime"] = static_cast<Json::Int64>(ms);
      pad["success"] = true;
      pads.append(pad);
    }
    for (const auto& [code, since] : waitingPads_) {
      Json::Value pad(Json::objectValue);
      pad["padCode"] = code;
      pad["costTime"] = static_cast<Json::Int64>(GetCurrentTimeMs() - since);
      pad["success"] = false;
      pads.append(pad);
    }
    shownPads_.clear();
    waitingPads_.clear();
    lastBatch_ = CompactJson(batch);
  }
  Report::Instance()->ReportStatInfo("app_pad_stream", CompactJson(batch));
}

}  // namespace util
