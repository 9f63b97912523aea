// The record of the notices that popped up: each id once, the file started again past 500 ids, no
// file no record, and an account that cannot lead the file's name out of its folder.
#include <gtest/gtest.h>

#include <filesystem>

#include "Notices/notice_record.h"
#include "Util/os_seam.h"

namespace {

class NoticeRecordTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = std::filesystem::temp_directory_path() / "notice-record-test";
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    path = (dir / "pc-msgid-user.ini").string();
  }
  void TearDown() override { std::filesystem::remove_all(dir); }
  std::filesystem::path dir;
  std::string path;
};

TEST_F(NoticeRecordTest, EachIdOnceAndTheFileStartsAgainPast500) {
  notices::NoticeRecord record(path);
  record.RecordShown(7);  // no file yet: nothing is recorded
  EXPECT_FALSE(record.IsShown(7));
  ASSERT_TRUE(record.Create());
  for (int id = 1; id <= 501; ++id) record.RecordShown(id);
  record.RecordShown(5);  // recorded already: not counted again
  EXPECT_EQ(record.ShownCount(), 501);
  EXPECT_TRUE(record.IsShown(5));
  record.RecordShown(9000);
  EXPECT_EQ(record.ShownCount(), 1);
  EXPECT_TRUE(record.IsShown(9000));
  EXPECT_FALSE(record.IsShown(5));
}

TEST(NoticeRecordName, TheAccountStaysInsideTheFileName) {
  EXPECT_EQ(notices::NoticeRecord::FileNameFor("user@example.com"), "pc-msgid-user@example.com.ini");
  EXPECT_EQ(notices::NoticeRecord::FileNameFor("../../etc/x"), "pc-msgid-.._.._etc_x.ini");
  EXPECT_EQ(notices::NoticeRecord::FileNameFor("a\\b:c"), "pc-msgid-a_b_c.ini");
}

}  // namespace
