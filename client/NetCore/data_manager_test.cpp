// Data manager: configuration-driven values, grade icons, kefu URL and the
// account-switch file.
#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <type_traits>

#include "NetCore/data_manager.h"
#include "NetCore/interface.h"
#include "NetCore/result_records.h"
#include "Util/algorithm.h"
#include "Util/os_seam.h"
#include "Util/path.h"
#include "Util/settings.h"

TEST(DataManager, BitrateLevelsAndGradeIcons) {
  struct Case {
    const char* text;
    std::vector<int32_t> levels;
  } cases[] = {
      {"4096,2048,1024", {}},
      {"4096,x,1024,512", {4096, 1024, 512}},
      {"8,4,2,1", {8, 4, 2, 1}},
  };
  for (const auto& c : cases) {
    CfgDtMgr::Instance()->Set("config_bitrate_levels_screenshot", c.text);
    CDataManager::Instance()->LoadBitrateLevels();
    EXPECT_EQ(CDataManager::Instance()->GetBitrateLevels(), c.levels) << c.text;
  }
  EXPECT_EQ(CDataManager::GetGradeIconIndex("5", "IOS"), 9);
  EXPECT_EQ(CDataManager::GetGradeIconIndex("1", "IOS"), 8);
  EXPECT_EQ(CDataManager::GetGradeIconIndex("5", "Android"), 5);
  EXPECT_EQ(CDataManager::GetGradeIconIndex("8", "Android"), 10);
  EXPECT_EQ(CDataManager::Instance()->GetGradeIconUrl("none"), "");
}

TEST(DataManager, SignOutForgetsTheAccountsCloudDisk) {
  CloudDiskEntrance disk;
  disk.totalSpace = 1 << 30;
  disk.idcList.push_back(CloudDiskIdc{});
  disk.idcList.back().uploadServer = "https://127.0.0.1:9";
  CDataManager::Instance()->SetCloudDiskEntrance(disk);
  CDataManager::Instance()->Reset();
  const CloudDiskEntrance after = CDataManager::Instance()->GetCloudDiskEntrance();
  EXPECT_TRUE(after.idcList.empty());
  EXPECT_EQ(after.totalSpace, 0);
}

TEST(DataManager, KefuUrlBeforeSignInAndSwitchAccountFile) {
  CDataManager::Instance()->SetUserRecord(UserRecord());
  std::string url = CDataManager::Instance()->MakeKefuUrl();
  EXPECT_NE(url.find("/kefu.html?userId=&userName=&level="), std::string::npos) << url;
  EXPECT_NE(url.find("&erpparam=userId%3D%2Cclient%3Dwin_zupro"), std::string::npos) << url;

  SwitchAccountEntry blank;  // kind 0, no account, no external id: not written
  blank.userId = 1;
  SwitchAccountEntry kept;
  kept.userId = 2;
  kept.strUserAccount = "acc";
  kept.pwd = "p";
  CDataManager::Instance()->UpdateSwitchAccount(blank);
  CDataManager::Instance()->UpdateSwitchAccount(kept);
  CDataManager::Instance()->UpdateSwitchAccount(kept);  // same user replaces
  EXPECT_EQ(CDataManager::Instance()->GetSwitchAccounts().size(), 2u);
  CDataManager::Instance()->SaveSwitchAccount();
  auto text = util::os::ReadWholeFile(util::Path::Instance()->GetSwitchAccountPath());
  ASSERT_TRUE(text.has_value());
  EXPECT_EQ(text->back(), '\n');
  // Never in the clear (the encrypted text is Base64, which may hold the letters but no quotes).
  EXPECT_EQ(text->find("\"acc\""), std::string::npos);
  CDataManager::Instance()->ClearSavedPassword(2);
  EXPECT_TRUE(CDataManager::Instance()->GetSwitchAccounts().back().pwd.empty());
}

// Request threads change the user record while the UI thread reads it: readers get copies taken under the
// record's lock, never a reference into it (the thread sanitizer run checks the copies below).
static_assert(!std::is_reference_v<decltype(CDataManager::Instance()->GetUserRecord())>,
              "the user record is handed out by copy");

TEST(DataManager, UserRecordCopiesStayWholeWhileAnotherThreadChangesIt) {
  auto* dm = CDataManager::Instance();
  dm->SetUserRecord(UserRecord());  // whatever an earlier case left, the three start alike
  std::atomic<bool> stop{false};
  struct Joined {
    std::atomic<bool>& stop;
    std::thread thread;
    ~Joined() {
      stop.store(true);
      if (thread.joinable()) thread.join();
    }
  };
  Joined writer{stop, std::thread([&] {
                  for (int i = 0; !stop.load(); ++i) {
                    const std::string text(64 + i % 64, static_cast<char>('a' + i % 26));
                    dm->UpdateUser([&](UserRecord& u) {
                      u.session = text;
                      u.accessToken = text;
                      u.nickName = text;
                    });
                  }
                })};
  for (int i = 0; i < 20000; ++i) {
    const UserRecord u = dm->GetUserRecord();
    ASSERT_EQ(u.session, u.accessToken);  // one change is seen whole or not at all
    ASSERT_EQ(u.session, u.nickName);
  }
  stop.store(true);
  writer.thread.join();
  dm->SetUserRecord(UserRecord());
}
