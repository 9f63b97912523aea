// What the cloud-disk windows show for counts, space and speeds.
#include "CloudDiskUI/disk_texts.h"

#include <gtest/gtest.h>

namespace clouddisk {
namespace {

constexpr int64_t kMiB = 1048576;
constexpr int64_t kGiB = 1073741824;

TEST(DiskTexts, BadgesAndUsage) {
  EXPECT_EQ(BadgeText(0), L"0");
  EXPECT_EQ(BadgeText(99), L"99");
  // 100 is the first count that is shortened.
  EXPECT_EQ(BadgeText(100), L"99+");
  // 500 MiB of 1 GiB is 48.8 percent, and 48 shows that the result is cut, not rounded.
  struct Case {
    int64_t used, total;
    int percent;
  } cases[] = {
      {500 * kMiB, kGiB, 48},  // 500*100/1024, truncated
      {91 * kGiB, 100 * kGiB, 91},
      {2 * kGiB, kGiB, 100},  // more used than there is
      {kMiB, 0, 0},           // no total: no division
      {-5, kGiB, 0},
  };
  for (const Case& c : cases) EXPECT_EQ(UsagePercent(c.used, c.total), c.percent) << c.used << "/" << c.total;
  EXPECT_EQ(UsedSpaceParts(500 * kMiB), std::make_pair(std::wstring(L"500.00"), std::wstring(L"MB")));
  // One and a half GiB switches the unit to GB, while 500 MiB above stays in MB.
  EXPECT_EQ(UsedSpaceParts(3 * kGiB / 2), std::make_pair(std::wstring(L"1.50"), std::wstring(L"GB")));
}

TEST(DiskTexts, SpeedsChangeUnitAtOneMebibyte) {
  EXPECT_EQ(SpeedText(0), L"0.00 KB/S");
  // One byte below the limit is 1023.999 KiB, which two decimals round up to 1024.00 while the
  // unit stays KB/S.
  EXPECT_EQ(SpeedText(kMiB - 1), L"1024.00 KB/S");
  EXPECT_EQ(SpeedText(kMiB), L"1.00 MB/S");
  EXPECT_EQ(SpeedText(-1), std::nullopt);
  EXPECT_EQ(FinishTimeText(0), L"1970/01/01 08:00");
}

}  // namespace
}  // namespace clouddisk
