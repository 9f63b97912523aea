// Time and date texts. Dates are for the fixed offset UTC+8, never the local zone.
#pragma once

#include <cstdint>
#include <ctime>
#include <string>

#include "singleton.h"

namespace util::clock {
// Wall time in milliseconds since 1970. On the stand-in layer's manual clock
// it moves with that clock from an anchor (real time at the first look, or
// the one a test sets).
std::int64_t NowEpochMs();
void SetManualWallClock(std::int64_t epochMs);
// Local broken-down time of NowEpochMs, with its milliseconds.
std::tm LocalNow(int* milliseconds = nullptr);
}  // namespace util::clock

// Milliseconds since 1970: whole seconds * 1000 + the millisecond part.
std::int64_t GetCurrentTimeMs();
// "%Y-%m-%d" of a decimal millisecond time stamp at UTC+8.
std::string FormatDateUtc8(const std::string& msText);

namespace util {

class time : public tovk::singleton<time> {
 public:
  std::int64_t GetTimeMs();
  std::string FormatDateTime(std::int64_t ms);
  std::string FormatDay(std::int64_t ms);
  std::string FormatTimeMs(std::int64_t ms, const std::string& format);
  // Today's day number (DayNumber of now).
  int FormatDate();
  // The UTC+8 day of a time as a day count; the next day is one more.
  int DayNumber(std::int64_t ms);
  std::string FormatHms(std::int64_t seconds);
  std::string FormatDuration(std::int64_t seconds);
};

}  // namespace util
