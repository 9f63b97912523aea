// The device list's local view state in the user's files: the selection kept
// between a close and the next start, the view mode and the group-control answers.
#include <gtest/gtest.h>

#include "NetCore/data_manager.h"
#include "Util/os_seam.h"
#include "Util/path.h"
#include "ViewSettings/local_data_hander.h"
#include "app/shell_test_env.h"

namespace {

// Each case starts with neither file present. The user record is set before the paths are asked
// for, because the files belong to the signed-in user.
class LocalDataHanderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    UserRecord user;
    user.userId = 77;
    user.account = "view@corvane.test";
    CDataManager::Instance()->SetUserRecord(user);
    ini = util::Path::Instance()->GetSystemIniPath();
    selnew = util::Path::Instance()->GetSelNewPath();
    util::os::RemoveFile(ini);
    util::os::RemoveFile(selnew);
  }
  void TearDown() override { CDataManager::Instance()->Reset(); }
  std::string ini, selnew;
};

TEST_F(LocalDataHanderTest, SelectionComesBackOnceAndADamagedFileIsDropped) {
  LocalDataHander::Selection s;
  s.checked[12] = {9000000000001LL, 5};
  // Group 13 has neither pads nor a view and must leave no trace, while group 40 is open without
  // checks and must come back as an empty set.
  s.checked[13] = {};
  s.views[12] = {1};
  s.views[40] = {};
  LocalDataHander::SaveSelOption(s);
  const auto text = util::os::ReadWholeFile(selnew);
  ASSERT_TRUE(text);
  // Pads keep their list order in the file, 9000000000001 before 5; the sorted order appears only
  // in the restored set.
  EXPECT_EQ(*text, "{\"12\":[9000000000001,5],\"view\":{\"12\":[1],\"40\":[]}}\n");
  const auto restored = LocalDataHander::InitSelOption();
  ASSERT_EQ(restored.size(), 2u);
  EXPECT_EQ(restored.at(12), (std::set<int64_t>{5, 9000000000001LL}));
  EXPECT_TRUE(restored.at(40).empty());  // open without checks
  EXPECT_FALSE(util::os::PathExists(selnew));
  // The first restore deleted the file, so a second one finds nothing.
  EXPECT_TRUE(LocalDataHander::InitSelOption().empty());

  // The first text is cut off and the second is valid JSON but no object, so both restore nothing.
  // In the third, "x12" is no id and "no" is no array, which leaves group 14 with pad 2.
  for (const char* damaged : {"{\"12\":[1,", "[1,2]", "{\"x12\":[1],\"13\":\"no\",\"14\":[2,\"3\"]}"}) {
    ASSERT_TRUE(util::os::WriteFileAtomic(selnew, damaged));
    const auto got = LocalDataHander::InitSelOption();
    EXPECT_FALSE(util::os::PathExists(selnew)) << damaged;
    EXPECT_EQ(got.count(12) + got.count(13), 0u) << damaged;
    if (got.count(14)) {
      EXPECT_EQ(got.at(14), std::set<int64_t>{2}) << damaged;
    }
  }
}

TEST_F(LocalDataHanderTest, ViewModeAndGroupControlAnswers) {
  // No file: the list keeps its own mode.
  EXPECT_TRUE(LocalDataHander::InitViewMode(true));
  EXPECT_FALSE(LocalDataHander::InitViewMode(false));
  // Any stored value other than 1 means scroll mode, so 2 overrides the `true` passed in.
  util::os::IniWrite(ini, "System Settings", "ViewMode", std::string("2"));
  EXPECT_FALSE(LocalDataHander::InitViewMode(true));
  util::os::IniWrite(ini, "System Settings", "ViewMode", std::string("1"));
  EXPECT_TRUE(LocalDataHander::InitViewMode(false));

  EXPECT_FALSE(LocalDataHander::IsSyncPlayTypeTwo());  // playType missing reads as 1
  EXPECT_TRUE(LocalDataHander::IsPopNewOn());
  EXPECT_TRUE(LocalDataHander::IsPopMsgBoxOn());
  LocalDataHander::SetPopNewAndPlayType("2", false);
  LocalDataHander::ClearPopMsgBox();
  LocalDataHander::ClearSyncClsMsgBox();
  LocalDataHander::SetPopSecondMsgBox(false);
  EXPECT_TRUE(LocalDataHander::IsSyncPlayTypeTwo());
  EXPECT_FALSE(LocalDataHander::IsPopNewOn());
  EXPECT_FALSE(LocalDataHander::IsPopMsgBoxOn());
  EXPECT_FALSE(LocalDataHander::IsSyncClsMsgBoxOn());
  EXPECT_FALSE(LocalDataHander::IsPopSecondMsgBoxOn());
  // Reads the raw value to show that the play type is stored as the given text.
  EXPECT_EQ(util::os::IniGetString(ini, "SyncPop", "playType", ""), "2");
}

}  // namespace
