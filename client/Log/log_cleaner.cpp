#include "log_cleaner.h"

#include <ctime>
#include <regex>

#include "../Util/os_seam.h"
#include "../Util/time_util.h"
#include "yx_log.h"

LogCleaner::LogCleaner(const std::string& folder) : folder_(folder) {}

LogCleaner::~LogCleaner() { Stop(); }

void LogCleaner::Start() {
  if (worker_.joinable()) return;
  worker_ = std::thread(&LogCleaner::deleteOldLogs, this);
}

void LogCleaner::Stop() {
  stopRequested_.store(true);
  if (worker_.joinable()) worker_.join();
}

void LogCleaner::deleteOldLogs() {
  if (stopRequested_.load()) return;
  const std::time_t cutoff = static_cast<std::time_t>(util::clock::NowEpochMs() / 1000) - 168 * 3600;
  auto names = util::os::ListDir(folder_);
  if (!names) {
    YxLog::Instance()->WriteLog(1, "Log\\LogClear", __LINE__, "LogCleaner::deleteOldLogs",
                                "Failed to open directory:%s", folder_.c_str());
    return;
  }
  static const std::regex kPattern("qv_(\\d{4})-(\\d{2})-(\\d{2})\\.log");
  for (const auto& name : *names) {
    if (stopRequested_.load()) break;
    std::smatch m;
    if (!std::regex_match(name, m, kPattern)) continue;
    std::tm tm{};
    tm.tm_year = std::stoi(m[1]) - 1900;
    tm.tm_mon = std::stoi(m[2]) - 1;
    tm.tm_mday = std::stoi(m[3]);
    tm.tm_isdst = -1;
    if (std::mktime(&tm) < cutoff) {
      const std::string path = folder_ + "\\" + name;
      YxLog::Instance()->WriteLog(1, "Log\\LogClear", __LINE__, "LogCleaner::deleteOldLogs",
                                  "Deleting old log file: %s", path.c_str());
      util::os::RemoveFile(path);
    }
  }
}
