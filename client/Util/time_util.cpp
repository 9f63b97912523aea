#include "time_util.h"

#include <chrono>
#include <cstdio>
#include <mutex>

#include "language.h"
#include "win/clock.h"

namespace util::clock {
namespace {
std::mutex gLock;
bool gAnchored = false;
std::int64_t gAnchorWall = 0;
std::uint64_t gAnchorTick = 0;

std::int64_t RealEpochMs() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch())
      .count();
}
}  // namespace

std::int64_t NowEpochMs() {
  if (!zu::win::clock::IsManual()) return RealEpochMs();
  std::lock_guard<std::mutex> lock(gLock);
  const std::uint64_t tick = zu::win::clock::NowMs();
  if (!gAnchored || tick < gAnchorTick) {
    gAnchored = true;
    gAnchorWall = RealEpochMs();
    gAnchorTick = tick;
  }
  return gAnchorWall + static_cast<std::int64_t>(tick - gAnchorTick);
}

void SetManualWallClock(std::int64_t epochMs) {
  std::lock_guard<std::mutex> lock(gLock);
  gAnchored = true;
  gAnchorWall = epochMs;
  gAnchorTick = zu::win::clock::NowMs();
}

std::tm LocalNow(int* milliseconds) {
  const std::int64_t ms = NowEpochMs();
  const std::time_t secs = static_cast<std::time_t>(ms / 1000);
  // The zone lookup takes a process-wide lock; one per second per thread is enough.
  thread_local std::time_t lastSecs = -1;
  thread_local std::tm lastTm{};
  if (secs != lastSecs) {
    localtime_r(&secs, &lastTm);
    lastSecs = secs;
  }
  if (milliseconds) *milliseconds = static_cast<int>(ms % 1000);
  return lastTm;
}

}  // namespace util::clock

std::int64_t GetCurrentTimeMs() { return util::clock::NowEpochMs(); }

namespace {
std::string FormatUtc8(std::int64_t ms, const char* format) {
  const std::time_t t = static_cast<std::time_t>(ms / 1000 + 28800);
  std::tm tm{};
  gmtime_r(&t, &tm);
  char buf[80];
  size_t n = std::strftime(buf, sizeof(buf), format, &tm);
  return n == 0 ? std::string() : std::string(buf, n);
}
}  // namespace

std::string FormatDateUtc8(const std::string& msText) {
  return FormatUtc8(std::strtoll(msText.c_str(), nullptr, 10), "%Y-%m-%d");
}

namespace util {

std::int64_t time::GetTimeMs() { return GetCurrentTimeMs(); }

std::string time::FormatDateTime(std::int64_t ms) { return FormatUtc8(ms, "%Y/%m/%d %H:%M:%S "); }

std::string time::FormatDay(std::int64_t ms) { return FormatUtc8(ms, "%Y-%m-%d"); }

std::string time::FormatTimeMs(std::int64_t ms, const std::string& format) { return FormatUtc8(ms, format.c_str()); }

// A real count of days (from 1 March of year 0, the civil-calendar count), so consecutive days differ by one.
// It is larger than any number the old year*365+month*12+day formula gave for the same year, so a value
// stored by that formula reads as an earlier day.
int time::FormatDate() { return DayNumber(GetTimeMs()); }

int time::DayNumber(std::int64_t ms) {
  const std::string day = FormatDay(ms);
  int y = 0, m = 0, d = 0;
  std::sscanf(day.c_str(), "%d-%d-%d", &y, &m, &d);
  y -= m <= 2;
  const int era = (y >= 0 ? y : y - 399) / 400;
  const int yoe = y - era * 400;
  const int doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const int doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + doe;
}

std::string time::FormatHms(std::int64_t seconds) {
  char buf[80];
  std::snprintf(buf, sizeof(buf), "%02d:%02d:%02d", static_cast<int>(seconds / 3600),
                static_cast<int>(seconds % 3600 / 60), static_cast<int>(seconds % 60));
  return buf;
}

std::string time::FormatDuration(std::int64_t s) {
  const std::string day = LookupText("id_text_Day"), hour = LookupText("id_text_hour"), min = LookupText("id_text_min"),
                    sec = LookupText("id_text_second");
  auto n = [](std::int64_t v) { return std::to_string(v); };
  if (s < 60) return n(s) + sec;
  if (s < 3600) return n(s / 60) + min + n(s % 60) + sec;
  if (s < 86400) return n(s / 3600) + hour + n(s % 3600 / 60) + min;
  if (s < 864000) return n(s / 86400) + day + n(s % 86400 / 3600) + hour;
  return n(s / 86400) + day;
}

}  // namespace util
