/*
 * Formats counts, disk usage, speeds and times for display; the functions keep no state, and input
 * out of range gives a fixed result or no value.
 */
#include "CloudDiskUI/disk_texts.h"

#include <algorithm>
#include <cstdio>
#include <ctime>

#include "Util/size_text.h"

namespace clouddisk {

std::wstring BadgeText(int count) { return count >= 100 ? L"99+" : std::to_wstring(count); }

int UsagePercent(int64_t used, int64_t total) {
  // Returning early for a total of 0 also keeps the division below from dividing by zero.
  if (total <= 0 || used <= 0) return 0;
  // used * 100 cannot overflow for any disk size a service reports (below 2^56 bytes).
  const int64_t percent = used >= total ? 100 : used * 100 / total;
  return static_cast<int>(std::clamp<int64_t>(percent, 0, 100));
}

std::pair<std::wstring, std::wstring> UsedSpaceParts(int64_t used) {
  const auto [value, unit] = CommonUtil::FormatSizeGbMbW(used);
  wchar_t text[64];
  std::swprintf(text, 64, L"%.2f", value);
  return {text, unit};
}

std::optional<std::wstring> SpeedText(int64_t bytesPerSecond) {
  const int64_t mib = bytesPerSecond / 1048576;
  // The sign is tested on the bytes themselves, because -5 / 1048576 truncates to 0 and would pass
  // as a slow speed.
  if (bytesPerSecond < 0 || mib > 2147483647) return std::nullopt;
  wchar_t text[64];
  if (mib < 1)
    std::swprintf(text, 64, L"%.2f KB/S", static_cast<double>(bytesPerSecond) / 1024.0);
  else
    std::swprintf(text, 64, L"%.2f MB/S", static_cast<double>(bytesPerSecond) / 1048576.0);
  return std::wstring(text);
}

std::wstring FinishTimeText(int64_t milliseconds) {
  // 28800 seconds are eight hours, so 0 ms becomes "1970/01/01 08:00".
  const std::time_t seconds = static_cast<std::time_t>(milliseconds / 1000 + 28800);
  std::tm tm{};
  if (gmtime_r(&seconds, &tm) == nullptr) return L"";
  wchar_t text[32];
  std::wcsftime(text, 32, L"%Y/%m/%d %H:%M", &tm);
  return text;
}

}  // namespace clouddisk
