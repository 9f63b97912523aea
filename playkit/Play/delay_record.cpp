#include "playkit/Play/delay_record.h"

#include <json/json.h>

#include <algorithm>

#include "Util/algorithm.h"
#include "Util/json_text.h"
#include "playkit/Util/play_services.h"
#include "playkit/Util/tool_path.h"
#include "win/ini.h"

DelaySummary SummarizeDelays(const std::deque<int>& delays) {
  DelaySummary s;
  if (delays.empty()) return s;
  std::int64_t sum = 0;
  for (int d : delays) {
    sum += d;
    s.max = std::max(s.max, d);
  }
  const std::int64_t count = static_cast<std::int64_t>(delays.size());
  s.mean = static_cast<int>(sum / count);
  double squares = 0;
  for (int d : delays) squares += static_cast<double>(d - s.mean) * static_cast<double>(d - s.mean);
  s.variance = static_cast<int>(squares / static_cast<double>(count));
  return s;
}

const char* QualityName(int videoLevel) {
  switch (videoLevel) {
    case 1: return "高清";
    case 2: return "普通";
    case 3: return "高速";
    case 4: return "极速";
    default: return "自动";
  }
}

bool WriteDelayRecord(int userId, const std::string& padCode, int videoLevel, const std::deque<int>& delays,
                      std::int64_t nowMs) {
  const DelaySummary s = SummarizeDelays(delays);
  Json::Value v(Json::objectValue);
  v["lastTime"] = static_cast<Json::Int64>(nowMs);
  v["padCode"] = padCode;
  v["resolution"] = QualityName(videoLevel);
  v["meanNetworkLatency"] = s.mean;
  v["maxNetworkLatency"] = s.max;
  v["varianceNetworkLatency"] = s.variance;
  const std::string value = util::algorithm::Instance()->Base64Encode(util::CompactJson(v));
  const std::string file = Tool::Path::Instance()->GetAppCachePath() + "report.ini";
  if (!WritePrivateProfileStringA(std::to_string(userId).c_str(), padCode.c_str(), value.c_str(), file.c_str())) {
    PLOG_E("report.ini not written: %s", value.c_str());
    return false;
  }
  return true;
}
