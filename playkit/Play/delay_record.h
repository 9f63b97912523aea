// The network summary of a play session that the main client reports:
// "report.ini" of the data folder, section = user id, key = pad code, value =
// Base64 of the JSON object.
#pragma once

#include <cstdint>
#include <deque>
#include <string>

struct DelaySummary {
  int mean = 0;
  int max = 0;
  int variance = 0;
};
DelaySummary SummarizeDelays(const std::deque<int>& delays);

// 1 "高清", 2 "普通", 3 "高速", 4 "极速", others "自动".
const char* QualityName(int videoLevel);

// False when the file could not be written.
bool WriteDelayRecord(int userId, const std::string& padCode, int videoLevel, const std::deque<int>& delays,
                      std::int64_t nowMs);
