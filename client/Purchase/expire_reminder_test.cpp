// The expiry reminder's once-a-day rule over the user's settings file, and its renew query.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "Purchase/expire_reminder.h"

namespace {

class ExpireReminderRule : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = std::filesystem::temp_directory_path() /
          ("expire-rule-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
           ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    path = (dir / "System.ini").string();
  }
  void TearDown() override { std::filesystem::remove_all(dir); }
  std::filesystem::path dir;
  std::string path;
};

TEST_F(ExpireReminderRule, ShownUpToTheLimitEachDay) {
  EXPECT_TRUE(purchase::ExpireReminderDue("", 1, "20270101"));  // no settings file: always
  purchase::RecordExpireReminderClosed("", "20270101");

  EXPECT_TRUE(purchase::ExpireReminderDue(path, 1, "20270101"));
  purchase::RecordExpireReminderClosed(path, "20270101");
  EXPECT_FALSE(purchase::ExpireReminderDue(path, 1, "20270101"));
  // The service raises the limit: shown until three closes are counted today.
  EXPECT_TRUE(purchase::ExpireReminderDue(path, 3, "20270101"));
  purchase::RecordExpireReminderClosed(path, "20270101");
  purchase::RecordExpireReminderClosed(path, "20270101");
  EXPECT_FALSE(purchase::ExpireReminderDue(path, 3, "20270101"));

  // The next day shows it again, and its closes count from the start: with the limit 3 it shows three
  // times that day, not once for every close of the days before.
  for (int shown = 0; shown < 3; ++shown) {
    EXPECT_TRUE(purchase::ExpireReminderDue(path, 3, "20270102")) << shown;
    purchase::RecordExpireReminderClosed(path, "20270102");
  }
  EXPECT_FALSE(purchase::ExpireReminderDue(path, 3, "20270102"));
  EXPECT_EQ(purchase::TodayText().size(), 8u);
}

TEST(ExpireReminderQuery, TheLargestGroupRenews) {
  using purchase::ExpireGroup;
  const ExpireGroup a{2, 1, 7, true, "G1", "Pad A", "AC001"};
  const ExpireGroup b{3, 2, 8, false, "G2", "Pad B", "AC002"};
  const ExpireGroup c{3, 4, 9, true, "G3", "Pad C", "AC003"};
  const ExpireGroup empty{0, 5, 5, false, "G0", "none", "AC000"};
  struct Case {
    purchase::ExpireReminderData data;
    std::string want;
  } cases[] = {
      {{1, 5, {a}},
       "&action=renew&origin=renewTips&padType=ANDRIOD&goodsType=1&padCode=AC001&padGrade=G1&padBigType=7"},
      // The first of equals; several pads leave the pad code empty.
      {{6, 5, {a, b, c}}, "&action=renew&origin=renewTips&padType=IOS&goodsType=2&padCode=&padGrade=G2&padBigType=8"},
      {{1, 5, {empty}}, "&action=renew&origin=renewTips&padType=ANDRIOD&goodsType=0&padCode=&padGrade=&padBigType=0"},
  };
  for (const auto& c : cases) EXPECT_EQ(purchase::RenewQuery(c.data), c.want);
}

}  // namespace
