#include "monitor_report.h"

#include <condition_variable>
#include <cstdio>
#include <fstream>

#include "../Log/yx_log.h"
#include "algorithm.h"
#include "json_text.h"
#include "os_seam.h"
#include "path.h"
#include "settings.h"
#include "time_util.h"
#include "window_messages.h"
#include "user_context.h"
#include "win/clock.h"
#include "win/window.h"
#include "json_read.h"

namespace util {

std::string ReportIniPath() {
  const std::string data = Path::Instance()->GetAppCachePath();
  return data.empty() ? std::string() : data + "report.ini";
}

namespace {
// Waits ms on the layer's clock; a stop of the thread ends the wait at once. False once stopped.
bool PauseWhileRunning(const BaseThread& thread, std::uint32_t ms) {
  std::mutex waitLock;
  std::condition_variable never;
  std::unique_lock<std::mutex> lock(waitLock);
  zu::win::clock::WaitFor(lock, never, ms, [&thread] { return !thread.IsRunning(); });
  return thread.IsRunning();
}

// A summary value: Base64 of the JSON text, or the JSON text itself.
bool ParseSummary(const std::string& value, Json::Value& out) {
  std::string text = value;
  if (!text.empty() && text[0] != '{') text = algorithm::Instance()->Base64Decode(value);
  return !text.empty() && ParseJson(text, out) && out.isObject();
}
}  // namespace

std::vector<Json::Value> ReadSavedSummaries(std::int64_t userId) {
  std::vector<Json::Value> out;
  const std::string path = ReportIniPath();
  if (path.empty()) return out;
  for (const auto& [key, value] : os::IniGetSection(path, std::to_string(userId))) {
    Json::Value v;
    if (ParseSummary(value, v)) out.push_back(v);
  }
  return out;
}

int NetworkType() {
  auto names = os::ListDir("/sys/class/net");
  if (!names) return 0;
  bool wired = false;
  for (const auto& n : *names) {
    if (n == "lo") continue;
    std::ifstream state("/sys/class/net/" + n + "/operstate");
    std::string s;
    state >> s;
    if (s != "up") continue;
    if (os::IsDirectory("/sys/class/net/" + n + "/wireless")) return 1;
    wired = true;
  }
  return wired ? 2 : 0;
}

const char* NetworkStatusText(int type) {
  switch (type) {
    case 0: return "无网络";
    case 1: return "WIFI";
    case 2: return "有线";
    default: return "未知";
  }
}

}  // namespace util

MonitorReport::MonitorReport() : BaseThread("monitor_net_playui"), networkType_(util::NetworkType) {}

MonitorReport::~MonitorReport() { Stop(); }

void MonitorReport::SetRequestSender(util::MonitorRequestSender sender) {
  std::lock_guard<std::mutex> lock(lock_);
  sender_ = std::move(sender);
}

void MonitorReport::SetPlayWindowSource(util::PlayWindowSource source) {
  std::lock_guard<std::mutex> lock(lock_);
  windows_ = std::move(source);
}

void MonitorReport::SetNetworkTypeSource(std::function<int()> source) {
  std::lock_guard<std::mutex> lock(lock_);
  networkType_ = std::move(source);
}

int MonitorReport::SendAndCheck(int type, const std::map<std::string, std::string>& params) {
  util::MonitorRequestSender sender;
  {
    std::lock_guard<std::mutex> lock(lock_);
    sender = sender_;
  }
  if (!sender) return -1;
  Json::Value reply;
  if (!util::ParseJson(sender(type, params), reply) || !reply.isObject()) return -1;
  // Encrypted replies carry their data as "response", plain ones as "data".
  const Json::Value& data = reply.isMember("response") ? reply["response"] : reply["data"];
  const bool ok = reply["code"].isIntegral() && util::json::Int(reply, "code") == 0 && data.isObject() &&
                  data["successFlag"].isBool() && data["successFlag"].asBool();
  return ok ? 0 : 1;
}

int MonitorReport::StartReportMonitor(const std::string& padCodes, const std::string& batchNo) {
  if (padCodes.empty()) return -1;
  YXLOG_W("%d, %s", 218, padCodes.c_str());
  return SendAndCheck(218, {{"padCodes", padCodes}, {"batchNo", batchNo}});
}

int MonitorReport::ClientReportMonitor(const std::string& stats, int networkType, const std::string& batchNo) {
  YXLOG_W("%d, %s", networkType, stats.c_str());
  return SendAndCheck(219, {{"networkStatus", util::NetworkStatusText(networkType)},
                            {"carrier", "未知"},
                            {"networkQualityStats", stats},
                            {"batchNo", batchNo}});
}

void MonitorReport::SendSummaries(const std::vector<Json::Value>& summaries, const std::string& batchNo) {
  const int limit = CfgDtMgr::Instance()->GetInt("config_play_net_speed_limit_time", 600000);
  const std::int64_t now = GetCurrentTimeMs();
  Json::Value kept(Json::arrayValue);
  for (const auto& s : summaries)
    if (s["lastTime"].isIntegral() && util::json::Int64(s, "lastTime") + limit >= now) kept.append(s);
  if (kept.empty()) return;
  std::string stats = util::CompactJson(kept);
  if (!stats.empty() && stats.back() == '\n') stats.pop_back();
  std::function<int()> nt;
  {
    std::lock_guard<std::mutex> lock(lock_);
    nt = networkType_;
  }
  const int type = nt ? nt() : 0;
  for (int i = 0; i < 4 && IsRunning(); ++i) {
    if (ClientReportMonitor(stats, type, batchNo) == 0) break;
    util::PauseWhileRunning(*this, 100);
  }
}

void MonitorReport::DoRun() {
  const std::int64_t userId = util::CurrentUser().userId;
  char batch[96];
  std::snprintf(batch, sizeof(batch), "pc_%lld_%lld", static_cast<long long>(userId),
                static_cast<long long>(GetCurrentTimeMs()));
  util::PlayWindowSource source;
  {
    std::lock_guard<std::mutex> lock(lock_);
    source = windows_;
  }
  const auto windows = source ? source() : std::map<std::string, HWND>();
  if (windows.empty()) {
    YXLOG_I("no wnd open");
    auto saved = util::ReadSavedSummaries(userId);
    if (saved.empty())
      YXLOG_I("no wnd save");
    else
      SendSummaries(saved, batch);
    return;
  }
  std::string codes;
  for (const auto& [code, hwnd] : windows) {
    if (!code.empty()) codes += code + ",";
    if (hwnd) PostMessageW(hwnd, kMsgMonitorSummary, 0, 0);
  }
  if (codes.empty()) {
    YXLOG_E("error");
    return;
  }
  codes.pop_back();
  // A stop (the main window closing) ends the round between its steps.
  for (int i = 0; i < 4 && IsRunning(); ++i) {
    if (StartReportMonitor(codes, batch) == 0) break;
    util::PauseWhileRunning(*this, 100);
  }
  const int wait = CfgDtMgr::Instance()->GetInt("config_play_net_data_wait_time", 5);
  for (int i = 0; i < wait * 10 + 1; ++i)
    if (!util::PauseWhileRunning(*this, 100)) return;
  auto saved = util::ReadSavedSummaries(userId);
  if (saved.empty()) {
    YXLOG_I("read wnd data empty");
    return;
  }
  SendSummaries(saved, batch);
}

ConfigThread::ConfigThread() : BaseThread("config_request") {}

ConfigThread::~ConfigThread() { Stop(); }

void ConfigThread::CleanReportIni(std::int64_t userId) {
  const std::string path = util::ReportIniPath();
  if (path.empty()) return;
  const std::string section = std::to_string(userId);
  const std::int64_t now = GetCurrentTimeMs();
  for (const auto& [key, value] : util::os::IniGetSection(path, section)) {
    Json::Value v;
    if (!util::ParseSummary(value, v) || !v["lastTime"].isIntegral()) continue;
    if (util::json::Int64(v, "lastTime") + 43200000 < now) util::os::IniWrite(path, section, key, std::nullopt);
  }
}

void ConfigThread::DoRun() {
  const util::UserContext user = util::CurrentUser();
  if (user.userId == 0) return;
  CfgDtMgr::Instance()->Refresh();
  CleanReportIni(user.userId);
  // Ticks of 10 ms on the layer's clock; a stop ends the wait at once.
  while (util::PauseWhileRunning(*this, 10)) ticks_.fetch_add(1);
  ticks_.store(0);
}

void ConfigThread::RestartIfPending() {
  if (!pending_.exchange(false)) return;
  if (ticks_.load() > 180000) {
    Stop();
    Start();
  }
}

void ConfigThread::AddPad(std::int64_t padId) {
  std::lock_guard<std::mutex> lock(padLock_);
  pads_.push_back(padId);
}

std::vector<std::int64_t> ConfigThread::TakePads() {
  std::lock_guard<std::mutex> lock(padLock_);
  std::vector<std::int64_t> out(pads_.begin(), pads_.end());
  pads_.clear();
  return out;
}
