// The main window's own records: abnormal devices, the expiry mark, the web-page query.
#include <gtest/gtest.h>

#include <algorithm>

#include "MainUI/main_records.h"
#include "NetCore/data_manager.h"
#include "Util/os_seam.h"
#include "Util/path.h"

namespace {

TEST(MainRecords, AbnormalDevicesRoundTripAndEachSignInReadsOnlyItsUsersFile) {
  auto& list = mainui::AbnormalDevices();
  // The list is the process-wide one, taken by reference, so this replaces what the save will
  // write. The rows bring what JSON could spoil: Chinese text, quotes and an empty field.
  list = {{"AC001", "Pad 1", "fault", "3天"}, {"AC002", "Pad \"2\"", "maint", ""}};
  ASSERT_TRUE(mainui::SaveCustomAbnormalDevicesData());
  const auto text = util::os::ReadWholeFile(util::Path::Instance()->GetCustomAbnormalDevicesPath());
  ASSERT_TRUE(text);
  EXPECT_EQ(text->find('\n'), std::string::npos);  // compact
  // Read again at the next sign-in, over what the list holds: the rows come once.
  for (int signIn = 0; signIn < 2; ++signIn) {
    // If the load appended instead of replacing, the first pass would already give four rows.
    ASSERT_TRUE(mainui::InitCustomAbnormalDevicesData());
    ASSERT_EQ(list.size(), 2u) << "sign-in " << signIn;
  }
  EXPECT_EQ(list[1].name, "Pad \"2\"");
  EXPECT_EQ(list[0].timeLeft, "3天");

  // Broken, nested past the reader's limit, or missing (a user without a file): the list is empty, so no earlier
  // user's rows show or are saved into this user's file.
  for (const std::string& bad : {std::string("[{broken"), std::string(1200, '[') + std::string(1200, ']')}) {
    // A foreign row goes in first, so an empty list afterwards proves that the load cleared it.
    list = {{"OTHER", "other user's pad", "fault", ""}};
    util::os::WriteFileAtomic(util::Path::Instance()->GetCustomAbnormalDevicesPath(), bad);
    // jsoncpp throws on too deep nesting, so the second text also shows that the loader turns this
    // into a plain false.
    EXPECT_FALSE(mainui::InitCustomAbnormalDevicesData());
    EXPECT_TRUE(list.empty());
  }
  list = {{"OTHER", "other user's pad", "fault", ""}};
  util::os::RemoveFile(util::Path::Instance()->GetCustomAbnormalDevicesPath());
  EXPECT_FALSE(mainui::InitCustomAbnormalDevicesData());
  EXPECT_TRUE(list.empty());
}

TEST(MainRecords, ExpiryMarkOncePerDayAndOnlySignedIn) {
  CDataManager::Instance()->UpdateUser([](UserRecord& u) { u.session.clear(); });
  const std::time_t day = 1767139200;  // a fixed day
  EXPECT_FALSE(mainui::MarkExpireRemind(day));
  CDataManager::Instance()->UpdateUser([](UserRecord& u) { u.session = "s"; });
  // The case ends with the mark on the following day, so a second run finds a different date here
  // and still writes.
  EXPECT_TRUE(mainui::MarkExpireRemind(day));
  // One minute later is the same local day, one day later is not; only the date is compared.
  EXPECT_FALSE(mainui::MarkExpireRemind(day + 60));
  EXPECT_TRUE(mainui::MarkExpireRemind(day + 86400));
  CDataManager::Instance()->UpdateUser([](UserRecord& u) { u.session.clear(); });
}

TEST(MainRecords, WebPageQueryInKeyOrderWithSignature) {
  CDataManager::Instance()->UpdateUser([](UserRecord& u) { u.userId = 42; });
  const std::string q = mainui::MakeH5Query({{"from", "test"}});
  // rfind with position 0 can match only at the start, so this checks that the query begins with
  // the key.
  EXPECT_EQ(q.rfind("accessToken=", 0), 0u);
  // The ampersands on both sides make sure a whole pair is matched and not the tail of another key
  // or value.
  EXPECT_NE(q.find("&client=win_zupro&"), std::string::npos);
  EXPECT_NE(q.find("&from=test&"), std::string::npos);
  EXPECT_NE(q.find("&userId=42&"), std::string::npos);
  const size_t sign = q.find("cliSign=");
  ASSERT_NE(sign, std::string::npos);
  // The keys differ first at "S" against "e", and capitals sort before small letters in ASCII. The
  // next ampersand after the signature is therefore the one that opens "client".
  EXPECT_EQ(q.find('&', sign), q.find("&client="));  // "cliSign" sorts before "client"
  CDataManager::Instance()->UpdateUser([](UserRecord& u) { u.userId = 0; });
}

TEST(MainRecords, SearchHistoryKeepsTenNewestFirstAcrossAReload) {
  CDataManager::Instance()->UpdateUser([](UserRecord& u) { u.userId = 77; });
  mainui::ClearSearchHistory();
  for (int i = 0; i < 12; ++i) mainui::AddSearchHistory("pad" + std::to_string(i));
  // Twelve additions leave pad11 down to pad2. Adding pad5 again moves it to the front, and the
  // list still holds ten.
  mainui::AddSearchHistory("pad5");  // an earlier search comes first again, once
  mainui::AddSearchHistory("  ");
  // The reload replaces the list in memory, so the checks below look at what reached the file.
  ASSERT_TRUE(mainui::InitSearchHistory());
  const auto& list = mainui::SearchHistory();
  ASSERT_EQ(list.size(), mainui::kSearchHistoryMax);
  EXPECT_EQ(list[0], "pad5");
  EXPECT_EQ(list[1], "pad11");
  EXPECT_EQ(std::count(list.begin(), list.end(), "pad5"), 1);
  mainui::ClearSearchHistory();
  CDataManager::Instance()->UpdateUser([](UserRecord& u) { u.userId = 0; });
}

TEST(MainRecords, ExistRecordReplacesTheUsersRecordFile) {
  CDataManager::Instance()->UpdateUser([](UserRecord& u) { u.userId = 0; });
  EXPECT_FALSE(mainui::SaveExistRecord("orderIds", "gone"));  // no user, no file
  CDataManager::Instance()->UpdateUser([](UserRecord& u) { u.userId = 1234; });
  const std::string file = util::Path::Instance()->GetNoShowRecordFile();
  // An older file is put in place so that the save has to go through the removal as well.
  ASSERT_TRUE(util::os::WriteFileAtomic(file, "old"));
  ASSERT_TRUE(mainui::SaveExistRecord("orderIds", "订单\"已\"删除"));
  // Quotes are escaped while the Chinese text stays as UTF-8. A missing file reads as "" and fails
  // the comparison.
  EXPECT_EQ(util::os::ReadWholeFile(file).value_or(""), "[\"orderIds\",\"订单\\\"已\\\"删除\"]");
  util::os::RemoveFile(file);
  CDataManager::Instance()->UpdateUser([](UserRecord& u) { u.userId = 0; });
}

}  // namespace
