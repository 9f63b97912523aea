// The main window's own records: abnormal devices, the expiry mark, the web-page query.
#include <gtest/gtest.h>

#include "MainUI/main_records.h"
#include "NetCore/data_manager.h"
#include "Util/os_seam.h"
#include "Util/path.h"

namespace {

TEST(MainRecords, AbnormalDevicesRoundTripAndBrokenFileKeepsTheList) {
  auto& list = mainui::AbnormalDevices();
  list = {{"AC001", "Pad 1", "fault", "3天"}, {"AC002", "Pad \"2\"", "maint", ""}};
  ASSERT_TRUE(mainui::SaveCustomAbnormalDevicesData());
  const auto text = util::os::ReadWholeFile(util::Path::Instance()->GetCustomAbnormalDevicesPath());
  ASSERT_TRUE(text);
  EXPECT_EQ(text->find('\n'), std::string::npos);  // compact
  list.clear();
  ASSERT_TRUE(mainui::InitCustomAbnormalDevicesData());
  ASSERT_EQ(list.size(), 2u);
  EXPECT_EQ(list[1].name, "Pad \"2\"");
  EXPECT_EQ(list[0].timeLeft, "3天");

  // Broken and nested past the reader's limit: read as nothing, the list kept.
  for (const std::string& bad : {std::string("[{broken"), std::string(1200, '[') + std::string(1200, ']')}) {
    util::os::WriteFileAtomic(util::Path::Instance()->GetCustomAbnormalDevicesPath(), bad);
    EXPECT_FALSE(mainui::InitCustomAbnormalDevicesData());
    EXPECT_EQ(list.size(), 2u);
  }
}

TEST(MainRecords, ExpiryMarkOncePerDayAndOnlySignedIn) {
  CDataManager::Instance()->GetUserRecord().session.clear();
  const std::time_t day = 1767139200;  // a fixed day
  EXPECT_FALSE(mainui::MarkExpireRemind(day));
  CDataManager::Instance()->GetUserRecord().session = "s";
  EXPECT_TRUE(mainui::MarkExpireRemind(day));
  EXPECT_FALSE(mainui::MarkExpireRemind(day + 60));
  EXPECT_TRUE(mainui::MarkExpireRemind(day + 86400));
  CDataManager::Instance()->GetUserRecord().session.clear();
}

TEST(MainRecords, WebPageQueryInKeyOrderWithSignature) {
  CDataManager::Instance()->GetUserRecord().userId = 42;
  const std::string q = mainui::MakeH5Query({{"from", "test"}});
  EXPECT_EQ(q.rfind("accessToken=", 0), 0u);
  EXPECT_NE(q.find("&client=win_zupro&"), std::string::npos);
  EXPECT_NE(q.find("&from=test&"), std::string::npos);
  EXPECT_NE(q.find("&userId=42&"), std::string::npos);
  const size_t sign = q.find("cliSign=");
  ASSERT_NE(sign, std::string::npos);
  EXPECT_EQ(q.find('&', sign), q.find("&client="));  // "cliSign" sorts before "client"
  CDataManager::Instance()->GetUserRecord().userId = 0;
}

}  // namespace
