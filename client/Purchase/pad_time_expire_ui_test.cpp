// The expiry reminder as the user sees it: its text, its groups laid out by their number, and what
// closing and renewing leave behind.
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>

#include "Purchase/pad_time_expire_ui.h"
#include "duilib/UIlib.h"
#include "duilib/testing/Driver.h"

using namespace DuiLib;
namespace ui_test = DuiLib::testing;

namespace {

purchase::ExpireReminderData Groups(int n, int pads) {
  purchase::ExpireReminderData data;
  data.padCount = pads;
  data.hours = 5;
  for (int i = 0; i < n; ++i)
    data.groups.push_back({i + 1, 1, 2, true, "G", "组" + std::to_string(i + 1), "AC" + std::to_string(i + 1)});
  return data;
}

class PadTimeExpireTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = std::filesystem::temp_directory_path() /
          ("expire-ui-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    settings = (dir / "System.ini").string();
  }
  void TearDown() override {
    ui_test::ClearModalAnswers();
    std::filesystem::remove_all(dir);
  }
  std::filesystem::path dir;
  std::string settings;
};

TEST_F(PadTimeExpireTest, GroupsAreLaidOutByTheirNumber) {
  struct Case {
    int groups;
    int columns, itemWidth, contentHeight;
    bool scroll;
  } cases[] = {{1, 1, 240, 376, false}, {2, 2, 116, 386, false}, {7, 3, 74, 518, false}, {14, 3, 74, 584, true}};
  for (const auto& c : cases) {
    PadTimeExpireUI reminder(nullptr, Groups(c.groups, 3), settings, nullptr);
    ui_test::Driver ui(reminder.GetHWND());
    auto* tiles = dynamic_cast<CTileLayoutUI*>(ui.Find(L"pad_title_layout"));
    ASSERT_NE(tiles, nullptr);
    ASSERT_EQ(tiles->GetCount(), c.groups);
    EXPECT_EQ(tiles->GetColumns(), c.columns) << c.groups;
    EXPECT_EQ(tiles->GetItemAt(0)->GetFixedWidth(), c.itemWidth) << c.groups;
    EXPECT_EQ(ui.Find(L"content_layout")->GetFixedHeight(), c.contentHeight) << c.groups;
    EXPECT_EQ(tiles->GetVerticalScrollBar() != nullptr, c.scroll) << c.groups;
    EXPECT_NE(std::wstring(ui.Find(L"content_text")->GetText().GetData()).find(L"3台"), std::wstring::npos);
    EXPECT_NE(std::wstring(ui.Find(L"content_text")->GetText().GetData()).find(L"5小时"), std::wstring::npos);
  }
}

TEST_F(PadTimeExpireTest, RenewingHandsTheQueryOverAndCountsTheDaysClose) {
  ASSERT_TRUE(PadTimeExpireUI::MayShow(settings, 1));
  std::optional<std::pair<bool, std::string>> result;
  {
    PadTimeExpireUI reminder(nullptr, Groups(2, 1), settings,
                             [&](bool renewed, const std::string& query) { result.emplace(renewed, query); });
    // The opener lays it over the main window.
    reminder.ResizeClient(1200, 760);
    ui_test::DriveNextModal([](HWND window) {
      ui_test::Driver ui(window);
      EXPECT_EQ(std::wstring(ui.Find(L"name_label")->GetText().GetData()), L"组1");
      EXPECT_TRUE(ui.Click(L"content_pay_btn"));
    });
    reminder.ShowModal();
  }
  ASSERT_TRUE(result);
  EXPECT_TRUE(result->first);
  EXPECT_NE(result->second.find("&action=renew&origin=renewTips"), std::string::npos);
  EXPECT_NE(result->second.find("&padCode=AC2&"), std::string::npos);
  EXPECT_FALSE(PadTimeExpireUI::MayShow(settings, 1));
  EXPECT_TRUE(PadTimeExpireUI::MayShow(settings, 2));
}

}  // namespace
